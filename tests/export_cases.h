// Collections to export: what the sample log is cut into, and a hostile one
// whose texts and names try to become markup or to lead out of the site.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "support/sandbox.h"

/// Cuts examples/SAMPLE.LOG with `options` (-t when none) in the sandbox;
/// the log stays there.
inline RunResult cutSample(Sandbox& box, std::vector<std::string> options = {"-t"}) {
  std::string log;
  FILE* f = std::fopen(SNIPWELL_SOURCE_DIR "/examples/SAMPLE.LOG", "rb");
  if (f) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) log.append(buf, n);
    std::fclose(f);
  }
  box.write("SAMPLE.LOG", log);
  options.push_back("SAMPLE.LOG");
  return box.run(options);
}

// What the hostile texts would do if they ever ran: set these marks.
inline constexpr char kPwnedTitle[] = "PWNED";
inline constexpr char kPwnedAttribute[] = "data-pwned";

/// A chat line and a room line holding markup and script, bytes that are no
/// Shift-JIS (2 in chat.log), and board directories named with "..", "%",
/// "?", "#" and markup.
inline void writeHostileCollection(Sandbox& box) {
  box.write("chat.log", dos(stampLine() + "[EVIL] <script>document.title='PWNED'</script>\n" +
                            "[EVIL] <img src=x onerror=\"document.body.setAttribute('data-pwned','1')\">\n" +
                            "[EVIL] \x1b[31m</pre></article><b>bold</b>\x1b[0m\n" + "[EVIL] bad \x82\xff" +
                            sj("と") + " end\n"));
  box.write("x..%3F?#<i>/N.001",
            dos("Note 1    EVIL      94/05/14 20:00\n[ BASENOTE ]\nTitle: <script>document.title='PWNED'</script>\n"
                "text\n"));
  box.write("..%2F..%2Fup/Q.002", dos("Note 2    EVIL\nTitle: \"><img src=x onerror=alert(1)>\n"));
  box.write("room<i>.log", dos("[EVIL] </pre><script>document.title='PWNED'</script>\n"));
}

/// `html` without the spans that anchor each line (`<span id="...">` and
/// its end), for tests about the text rather than the anchors.
inline std::string withoutLineIds(const std::string& html) {
  std::string out;
  std::string anchors;  // per open span: 'a' for a line's anchor
  for (size_t at = 0; at < html.size();) {
    if (html.compare(at, 10, "<span id=\"") == 0) {
      at = html.find('>', at) + 1;
      anchors += 'a';
    } else if (html.compare(at, 5, "<span") == 0) {
      anchors += 's';
      out += html[at++];
    } else if (html.compare(at, 7, "</span>") == 0 && !anchors.empty()) {
      if (anchors.back() == 's') out += "</span>";
      anchors.pop_back();
      at += 7;
    } else {
      out += html[at++];
    }
  }
  return out;
}
