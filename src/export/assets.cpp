// The stylesheet and the search script are kept here as text and written
// with every export, so that the site needs nothing from outside its own
// directory to be read offline.
#include "export/assets.h"

#include <memory>

namespace {
const char kStyle[] = R"css(:root { color-scheme: light dark; --fg: #1b1b1b; --bg: #fdfdf8; --dim: #666; --line: #ccc; --link: #0645ad; }
@media (prefers-color-scheme: dark) { :root { --fg: #e6e6e6; --bg: #161616; --dim: #9a9a9a; --line: #444; --link: #8ab4f8; } }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 52rem; padding: 0.75rem; color: var(--fg); background: var(--bg);
  font: 16px/1.6 "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", "Meiryo", "IPAPGothic", sans-serif; }
a { color: var(--link); }
h1 { font-size: 1.4rem; margin: 0.5rem 0 1rem; overflow-wrap: anywhere; }
h2 { font-size: 1rem; margin: 1.5rem 0 0.25rem; color: var(--dim); }
nav.crumbs, footer { font-size: 0.9rem; color: var(--dim); overflow-wrap: anywhere; }
footer { margin: 2rem 0 1rem; border-top: 1px solid var(--line); padding-top: 0.5rem; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; margin: 0; padding: 0.5rem;
  border-left: 3px solid var(--line); font: 0.95rem/1.5 "Noto Sans Mono CJK JP", "MS Gothic", "IPAGothic", monospace; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 0.25rem 0.5rem; border-bottom: 1px solid var(--line); vertical-align: top; overflow-wrap: anywhere; }
td.n { text-align: right; white-space: nowrap; }
td:first-child, th { white-space: nowrap; }
.scroll { overflow-x: auto; }
form#search { display: flex; gap: 0.5rem; margin: 0 0 0.5rem; }
form#search input { flex: 1; min-width: 0; font-size: 1rem; padding: 0.4rem; }
form#search button { font-size: 1rem; }
#results li { margin: 0.5rem 0; }
#results p { margin: 0; font-size: 0.9rem; color: var(--dim); overflow-wrap: anywhere; }
.f0 { color: #555; } .f1 { color: #c62828; } .f2 { color: #2e7d32; } .f3 { color: #b8860b; }
.f4 { color: #1565c0; } .f5 { color: #8e24aa; } .f6 { color: #00838f; } .f7 { color: #888; }
.b0 { background: #333; color: #eee; } .b1 { background: #ffcdd2; } .b2 { background: #c8e6c9; } .b3 { background: #fff9c4; }
.b4 { background: #bbdefb; } .b5 { background: #e1bee7; } .b6 { background: #b2ebf2; } .b7 { background: #eee; color: #111; }
.s1 { font-weight: bold; }
)css";

// Loads the index files when a search begins; results are made with
// textContent only, so no indexed text can become markup.
const char kScript[] = R"js('use strict';
(function () {
  var form = document.getElementById('search');
  if (!form) return;
  var input = document.getElementById('q');
  var status = document.getElementById('search-status');
  var list = document.getElementById('results');
  var files = Number(form.getAttribute('data-files')) || 0;
  var entries = [];
  var loaded = 0, loading = false, waiting = [];
  function norm(s) { return s.normalize('NFKC').toLowerCase(); }
  window.snipwell = {
    add: function (items) {
      for (var i = 0; i < items.length; i++) {
        var e = items[i];
        entries.push({ link: e[0], label: e[1], text: e[2], norm: norm(e[2] + '\n' + e[1]) });
      }
    }
  };
  function load(done) {
    if (loaded === files) { done(); return; }
    waiting.push(done);
    if (loading) return;
    loading = true;
    status.textContent = '索引を読んでいます…';
    next();
  }
  function next() {
    if (loaded === files) {
      loading = false;
      var w = waiting; waiting = [];
      w.forEach(function (f) { f(); });
      return;
    }
    var s = document.createElement('script');
    s.src = 'search-' + (loaded + 1) + '.js';
    s.onload = function () { loaded++; next(); };
    s.onerror = function () { loading = false; status.textContent = '索引を読めません: ' + s.src; };
    document.head.appendChild(s);
  }
  // Where the word is in the text itself: normalising changes lengths (half-
  // width katakana), so when it did, the word is looked for line by line.
  function wordAt(e, term) {
    if (e.norm.length === e.text.length + 1 + e.label.length) {
      var found = e.norm.indexOf(term);
      return found >= 0 && found < e.text.length ? found : 0;  // or in the label only
    }
    for (var start = 0; start < e.text.length;) {
      var end = e.text.indexOf('\n', start);
      if (end < 0) end = e.text.length;
      var at = norm(e.text.slice(start, end)).indexOf(term);
      if (at >= 0) return start + Math.min(at, end - start);
      start = end + 1;
    }
    return 0;
  }
  function snippet(e, term) {
    var from = Math.max(0, wordAt(e, term) - 30);
    return (from > 0 ? '…' : '') + e.text.substr(from, 100).replace(/\s+/g, ' ');
  }
  function show(query) {
    var terms = norm(query).split(/\s+/).filter(Boolean);
    list.textContent = '';
    if (!terms.length) { status.textContent = ''; list.removeAttribute('data-count'); return; }
    var hits = entries.filter(function (e) {
      return terms.every(function (t) { return e.norm.indexOf(t) >= 0; });
    });
    status.textContent = hits.length + ' 件' + (hits.length > 300 ? '（最初の 300 件）' : '');
    hits.slice(0, 300).forEach(function (e) {
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = e.link;
      a.textContent = e.label;
      var p = document.createElement('p');
      p.textContent = snippet(e, terms[0]);
      li.appendChild(a);
      li.appendChild(p);
      list.appendChild(li);
    });
    list.setAttribute('data-count', String(hits.length));
  }
  form.addEventListener('submit', function (ev) {
    ev.preventDefault();
    var query = input.value;
    if (history.replaceState) history.replaceState(null, '', '?q=' + encodeURIComponent(query));
    load(function () { show(query); });
  });
  var asked = new URLSearchParams(location.search).get('q');
  if (asked) {
    input.value = asked;
    load(function () { show(asked); });
  }
})();
)js";

bool writeFile(Site& site, const char* name, const char* text, size_t len) {
  auto file = std::make_unique<OutFile>();
  if (!openSiteFile(site, *file, name)) return false;
  outWrite(*file, text, len);
  return closeSiteFile(site, *file);
}
}  // namespace

bool writeAssets(Site& site) {
  const char mark[] = "A site written by snipwell --html; a later export replaces it.\n";
  return writeFile(site, "style.css", kStyle, sizeof kStyle - 1) &&
         writeFile(site, "site.js", kScript, sizeof kScript - 1) &&
         writeFile(site, kSiteMark, mark, sizeof mark - 1);
}
