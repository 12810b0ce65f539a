// Myers' O((N+M)D) search over the lines between the common head and tail,
// keeping one frontier per step so the path can be walked back. The steps
// are capped, so a rewritten note costs a bounded amount of memory.
#include "export/line_diff.h"

#include <cstdint>

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

namespace {
void allChanged(size_t from, size_t toOlder, size_t toNewer, size_t newerFrom, std::vector<DiffLine>& out) {
  for (size_t i = from; i < toOlder; ++i) out.push_back({DiffLine::Removed, i, 0});
  for (size_t j = newerFrom; j < toNewer; ++j) out.push_back({DiffLine::Added, 0, j});
}
}  // namespace

std::vector<DiffLine> diffLines(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                                size_t maxChanges) {
  std::vector<DiffLine> out;
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  for (size_t i = 0; i < head; ++i) out.push_back({DiffLine::Same, i, i});

  // The middle: a[head, n) against b[head, m), as x and y from 0.
  const long n = long(a.size() - head - tail), m = long(b.size() - head - tail);
  const long offset = n + m + 1;
  std::vector<long> v(size_t(2 * offset + 1), 0);
  std::vector<std::vector<long>> trace;
  long found = -1;
  for (long d = 0; d <= n + m && size_t(d) <= maxChanges; ++d) {
    // The frontier so far, diagonals -d to d only.
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                   ? v[size_t(offset + k + 1)]
                   : v[size_t(offset + k - 1)] + 1;
      long y = x - k;
      while (x < n && y < m && a[size_t(head + x)] == b[size_t(head + y)]) ++x, ++y;
      v[size_t(offset + k)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    if (found >= 0) break;
  }
  if (found < 0) {
    allChanged(head, head + size_t(n), head + size_t(m), head, out);
  } else {
    // Walk back from (n, m), step by step, collecting the lines in reverse.
    std::vector<DiffLine> middle;
    long x = n, y = m;
    for (long d = found; d > 0; --d) {
      const std::vector<long>& frontier = trace[size_t(d)];
      auto prev = [&](long k) { return frontier[size_t(k + d)]; };
      long k = x - y;
      bool down = k == -d || (k != d && prev(k - 1) < prev(k + 1));
      long pk = down ? k + 1 : k - 1;
      long px = prev(pk), py = px - pk;
      long sx = down ? px : px + 1;  // where the snake began
      while (x > sx) {
        --x, --y;
        middle.push_back({DiffLine::Same, size_t(head + x), size_t(head + y)});
      }
      if (down) middle.push_back({DiffLine::Added, 0, size_t(head + py)});
      else middle.push_back({DiffLine::Removed, size_t(head + px), 0});
      x = px;
      y = py;
    }
    while (x > 0) {
      --x, --y;
      middle.push_back({DiffLine::Same, size_t(head + x), size_t(head + y)});
    }
    out.insert(out.end(), middle.rbegin(), middle.rend());
  }
  for (size_t i = 0; i < tail; ++i)
    out.push_back({DiffLine::Same, a.size() - tail + i, b.size() - tail + i});
  return out;
}
