// The stylesheet and the search script are kept here as text and written
// with every export, so that the site needs nothing from outside its own
// directory to be read offline.
#include "export/assets.h"

#include <memory>

namespace {
// The custom properties on :root carry the page's basic colours, so the dark scheme mostly just
// redefines them. Where selectors weigh the same, the later rule wins: the dark pre.diff colours
// must stay below the light ones they replace, and .r1 below the plain .f and .b classes. Reverse
// video swaps the two roles: an element with classes r1, f1 and b4 takes background #c62828 from
// .r1.f1 and text #bbdefb from .r1.b4, and both beat the single-class rules. Keep this an array:
// as a pointer it would break the sizeof that writeAssets takes its length from.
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
form#search { margin: 0 0 0.5rem; }
form#search .ask { display: flex; gap: 0.5rem; margin: 0 0 0.5rem; }
form#search input { flex: 1; min-width: 0; font-size: 1rem; padding: 0.4rem; }
form#search button { font-size: 1rem; }
#results li { margin: 0.5rem 0; }
#results p { margin: 0; font-size: 0.9rem; color: var(--dim); overflow-wrap: anywhere; }
.f0 { color: #555; } .f1 { color: #c62828; } .f2 { color: #2e7d32; } .f3 { color: #b8860b; }
.f4 { color: #1565c0; } .f5 { color: #8e24aa; } .f6 { color: #00838f; } .f7 { color: #888; }
.b0 { background: #333; color: #eee; } .b1 { background: #ffcdd2; } .b2 { background: #c8e6c9; } .b3 { background: #fff9c4; }
.b4 { background: #bbdefb; } .b5 { background: #e1bee7; } .b6 { background: #b2ebf2; } .b7 { background: #eee; color: #111; }
.s1 { font-weight: bold; } .u1 { text-decoration: underline; }
.r1 { color: var(--bg); background: var(--fg); }
.r1.f0 { background: #555; } .r1.f1 { background: #c62828; } .r1.f2 { background: #2e7d32; } .r1.f3 { background: #b8860b; }
.r1.f4 { background: #1565c0; } .r1.f5 { background: #8e24aa; } .r1.f6 { background: #00838f; } .r1.f7 { background: #888; }
.r1.b0 { color: #333; } .r1.b1 { color: #ffcdd2; } .r1.b2 { color: #c8e6c9; } .r1.b3 { color: #fff9c4; }
.r1.b4 { color: #bbdefb; } .r1.b5 { color: #e1bee7; } .r1.b6 { color: #b2ebf2; } .r1.b7 { color: #eee; }
.c { color: var(--dim); border: 1px solid var(--line); border-radius: 3px; font-size: 0.8em; padding: 0 1px; }
mark { background: #ffe066; color: #111; border-radius: 2px; }
pre span[id]:target { background: rgba(255, 224, 102, 0.35); outline: 2px solid #e0b000; }
pre span[id], article, section { scroll-margin-top: 4rem; }
.months { display: flex; flex-wrap: wrap; gap: 1rem; }
table.cal { width: auto; border-collapse: separate; border-spacing: 3px; font-size: 0.85rem; }
table.cal caption { text-align: left; font-weight: bold; color: var(--dim); }
table.cal th { color: var(--dim); font-weight: normal; text-align: center; border: 0; padding: 0; }
table.cal td { width: 2.1rem; height: 2.1rem; text-align: center; vertical-align: middle; padding: 0; border: 0;
  border-radius: 4px; white-space: nowrap; }
table.cal td a { display: block; line-height: 2.1rem; text-decoration: none; color: inherit; font-weight: bold; }
.h0 { background: color-mix(in srgb, var(--line) 35%, transparent); color: var(--dim); }
.h1 { background: #c6e9c8; color: #111; } .h2 { background: #86cf8c; color: #111; }
.h3 { background: #3f9e4a; color: #fff; } .h4 { background: #1b5e20; color: #fff; }
nav.days { margin: 0 0 0.5rem; font-size: 0.9rem; }
ol.day { padding-left: 0; list-style: none; }
ol.day li { padding: 0.3rem 0.5rem; border-bottom: 1px solid var(--line); display: flex; gap: 0.75rem; align-items: baseline; }
ol.day time { font-variant-numeric: tabular-nums; color: var(--dim); }
ol.day .n { margin-left: auto; color: var(--dim); font-size: 0.85rem; }
h2 a + a { font-weight: normal; font-size: 0.85rem; margin-left: 0.5rem; }
li .sent { color: var(--dim); border: 1px solid var(--line); border-radius: 3px; padding: 0 0.3rem; font-size: 0.8rem; }
h2 .days { font-weight: normal; font-size: 0.85rem; margin-left: 0.5rem; }
nav.tabs { margin: 0 0 0.75rem; }
nav.visits h2 { font-size: 1rem; margin: 0 0 0.25rem; }
nav.visits ol { margin: 0 0 1rem; padding-left: 1.5rem; columns: 16rem auto; }
section.visit { margin: 0 0 1rem; }
section.visit.new { border-left: 3px solid #e0b000; padding-left: 0.5rem; }
section.thread { margin: 0 0 0.75rem; padding: 0.25rem 0.75rem; border-left: 3px solid var(--line); }
section.thread h3 { font-size: 1rem; margin: 0.25rem 0; }
section.thread ol, #dates ol { margin: 0; padding-left: 1.25rem; }
section.thread li, #dates li { margin: 0.15rem 0; }
.who, h3 .n, .about { color: var(--dim); font-size: 0.9rem; }
li time { font-variant-numeric: tabular-nums; color: var(--dim); margin-right: 0.4rem; }
pre.diff del, pre.diff ins, pre.diff .ctx, pre.diff .gap { display: inline-block; width: 100%; text-decoration: none; }
pre.diff del, .counts del { background: #fde2e2; color: #8b1a1a; text-decoration: none; }
pre.diff ins, .counts ins { background: #e2f4e0; color: #1b5e20; text-decoration: none; }
pre.diff .gap { color: var(--dim); font-style: italic; }
@media (prefers-color-scheme: dark) {
  pre.diff del, .counts del { background: #4a1c1c; color: #ffb4b4; } pre.diff ins, .counts ins { background: #1c3a1c; color: #b4f0b4; }
}
.counts del, .counts ins { padding: 0 0.3rem; border-radius: 3px; }
ol.versions time, h3 time { color: var(--dim); font-size: 0.9rem; margin-left: 0.4rem; }
section.version { margin-top: 1.5rem; padding-top: 0.5rem; border-top: 1px solid var(--line); }
section.version h3 { font-size: 1.05rem; margin: 0.25rem 0; }
p.change, p.counts { margin: 0.25rem 0; font-size: 0.9rem; color: var(--dim); }
details summary { cursor: pointer; color: var(--link); margin: 0.5rem 0; }
.new { background: #ffe9a8; color: #5a4300; border-radius: 3px; padding: 0 0.35rem; font-size: 0.8rem; font-weight: bold; }
article.new { border-left: 3px solid #e0b000; padding-left: 0.5rem; }
article.new .new { margin-left: 0.25rem; }
p.news { margin: 0 0 0.75rem; }
.filters { display: flex; flex-wrap: wrap; gap: 0.5rem; margin: 0 0 0.5rem; font-size: 0.9rem; color: var(--dim); }
.filters label { display: flex; align-items: center; gap: 0.25rem; }
.filters input, .filters select { font-size: 0.9rem; padding: 0.2rem; }
)css";

// On the index: loads the index files when a search begins and lists what
// the filters let through. On every page: marks the words a result was
// opened for. Everything shown is made with textContent and text nodes only,
// so no indexed text can become markup.
const char kScript[] = R"js('use strict';
(function () {
  function norm(s) { return s.normalize('NFKC').toLowerCase(); }
  // The text normalised a character at a time, with where each character
  // came from, so that a word found in it can be marked in the text itself.
  function fold(s) {
    var out = '', from = [], to = [];
    for (var i = 0; i < s.length;) {
      var n = s.codePointAt(i) > 0xffff ? 2 : 1;
      var f = norm(s.substr(i, n));
      for (var j = 0; j < f.length; j++) { from.push(i); to.push(i + n); }
      out += f;
      i += n;
    }
    return { text: out, from: from, to: to };
  }
  // Where the terms are in `s`: [start, end] pairs, in order, not overlapping.
  function spans(s, terms) {
    var f = fold(s), found = [];
    terms.forEach(function (t) {
      for (var at = f.text.indexOf(t); at >= 0 && t; at = f.text.indexOf(t, at + t.length))
        found.push([f.from[at], f.to[at + t.length - 1]]);
    });
    found.sort(function (a, b) { return a[0] - b[0]; });
    var kept = [];
    found.forEach(function (r) { if (!kept.length || r[0] >= kept[kept.length - 1][1]) kept.push(r); });
    return kept;
  }
  // Appends `s` to `parent` with the terms in <mark>.
  function marked(parent, s, terms) {
    var last = 0;
    spans(s, terms).forEach(function (r) {
      parent.appendChild(document.createTextNode(s.slice(last, r[0])));
      var m = document.createElement('mark');
      m.textContent = s.slice(r[0], r[1]);
      parent.appendChild(m);
      last = r[1];
    });
    parent.appendChild(document.createTextNode(s.slice(last)));
  }
  function termsOf(query) { return norm(query || '').split(/\s+/).filter(Boolean); }
  var params = new URLSearchParams(location.search);

  // A page opened at a line: an older version's text folds out to show it,
  // and the words a result was opened for are marked in the piece.
  var target = null;
  try { target = location.hash ? document.getElementById(decodeURIComponent(location.hash.slice(1))) : null; }
  catch (e) { target = null; }  // a mistyped address: no line to go to
  var shut = target && target.closest('details');
  if (shut) shut.open = true;
  var words = termsOf(params.get('hl'));
  var main = document.querySelector('main');
  if (words.length && main) {
    var scope = target ? (target.closest('article, section, pre') || main) : main;
    var walk = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT), nodes = [];
    for (var n = walk.nextNode(); n; n = walk.nextNode()) nodes.push(n);
    nodes.forEach(function (node) {
      if (!spans(node.data, words).length) return;
      var box = document.createDocumentFragment();
      marked(box, node.data, words);
      node.parentNode.replaceChild(box, node);
    });
  }
  if (target && (shut || words.length)) target.scrollIntoView({ block: 'center' });

  var form = document.getElementById('search');
  if (!form) return;
  var input = document.getElementById('q');
  var status = document.getElementById('search-status');
  var list = document.getElementById('results');
  var files = Number(form.getAttribute('data-files')) || 0;
  var fields = ['kind', 'who', 'from', 'to', 'order'];
  var entries = [];
  var loaded = 0, loading = false, waiting = [];
  window.snipwell = {
    add: function (items) {
      for (var i = 0; i < items.length; i++) {
        var e = items[i];
        entries.push({ link: e[0], label: e[1], text: e[2], kind: e[3], date: e[4], order: entries.length,
                       norm: norm(e[2] + '\n' + e[1]) });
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
  // The handles of an entry: who speaks in chat and talk lines ("[NAME]",
  // "(NAME)"), who sent a mail or a telegram, and who a telegram went to.
  var handleLines = {
    chat: /^\[([^\]\n]+)\]/gm, room: /^[\[(]([^\])\n]+)[\])]/gm, mail: /^Sender : *(\S+)/gm,
    telegram: /^(?:(\S+) +\d\d\/\d\d\/\d\d \d\d:\d\d |Telegram send to (\S+))/gm, board: /^Note +\d+ +(\S+)/gm
  };
  function handles(e) {
    if (!e.handles) {
      e.handles = {};
      var re = handleLines[e.kind];
      if (re) for (var m; (m = re.exec(e.text));) e.handles[norm(m[1] || m[2])] = true;
    }
    return e.handles;
  }
  // The line of the entry's text the first term is on, from 1: a line of
  // the page has the same number.
  function lineOf(e, term) {
    var line = 1;
    for (var start = 0; start <= e.text.length; line++) {
      var end = e.text.indexOf('\n', start);
      if (end < 0) end = e.text.length;
      var text = e.text.slice(start, end);
      if (norm(text).indexOf(term) >= 0 || fold(text).text.indexOf(term) >= 0) return { line: line, start: start, end: end };
      start = end + 1;
    }
    return null;
  }
  function lineLink(e, found, query) {
    var hash = e.link.indexOf('#');
    var page = hash < 0 ? e.link : e.link.slice(0, hash);
    var id = found ? (hash < 0 ? 'L' : e.link.slice(hash + 1) + '.') + found.line : (hash < 0 ? '' : e.link.slice(hash + 1));
    return page + '?hl=' + encodeURIComponent(query) + (id ? '#' + id : '');
  }
  function snippet(e, found) {
    if (!found) return e.text.substr(0, 100).replace(/\s+/g, ' ');
    var from = Math.max(0, found.start - 40), to = Math.min(e.text.length, found.end + 60);
    return (from > 0 ? '…' : '') + e.text.slice(from, to).replace(/\s+/g, ' ') + (to < e.text.length ? '…' : '');
  }
  function show(query, filter) {
    var terms = termsOf(query);
    list.textContent = '';
    if (!terms.length) { status.textContent = ''; list.removeAttribute('data-count'); return; }
    var who = filter.who ? norm(filter.who.trim()) : '';
    var hits = entries.filter(function (e) {
      if (filter.kind && e.kind !== filter.kind) return false;
      if ((filter.from || filter.to) && !e.date) return false;
      if (filter.from && e.date.slice(0, 10) < filter.from) return false;
      if (filter.to && e.date.slice(0, 10) > filter.to) return false;
      if (!terms.every(function (t) { return e.norm.indexOf(t) >= 0; })) return false;
      return !who || handles(e)[who];
    });
    if (filter.order === 'new' || filter.order === 'old') {
      var sign = filter.order === 'new' ? -1 : 1;
      hits.sort(function (a, b) {
        if (!a.date !== !b.date) return a.date ? -1 : 1;  // undated last
        return a.date !== b.date ? (a.date < b.date ? -sign : sign) : a.order - b.order;
      });
    }
    status.textContent = hits.length + ' 件' + (hits.length > 300 ? '（最初の 300 件）' : '');
    hits.slice(0, 300).forEach(function (e) {
      var found = lineOf(e, terms[0]);
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = lineLink(e, found, query);
      a.textContent = e.label;
      var p = document.createElement('p');
      marked(p, snippet(e, found), terms);
      li.appendChild(a);
      li.appendChild(p);
      list.appendChild(li);
    });
    list.setAttribute('data-count', String(hits.length));
  }
  function filterOf() {
    var f = {};
    fields.forEach(function (name) { var el = document.getElementById(name); f[name] = el ? el.value : ''; });
    return f;
  }
  form.addEventListener('submit', function (ev) {
    ev.preventDefault();
    var query = input.value, filter = filterOf();
    var url = new URLSearchParams({ q: query });
    fields.forEach(function (name) { if (filter[name]) url.set(name, filter[name]); });
    if (history.replaceState) history.replaceState(null, '', '?' + url.toString());
    load(function () { show(query, filter); });
  });
  var asked = params.get('q');
  fields.forEach(function (name) {
    var el = document.getElementById(name);
    if (el && params.get(name)) el.value = params.get(name);
  });
  if (asked) {
    input.value = asked;
    var filter = filterOf();
    load(function () { show(asked, filter); });
  }
})();
)js";

// Answers false at once when the file cannot be opened, and otherwise whatever closeSiteFile
// answers. `len` counts bytes without the terminating zero, which the callers drop with sizeof -
// 1; a plain sizeof would put a NUL byte at the end of the file. Each call has a file object of
// its own, so the three assets share nothing but `site`.
bool writeFile(Site& site, const char* name, const char* text, size_t len) {
  // make_unique value-initialises the OutFile, and the pointer frees it on both ways out, the
  // failed open included. One object serves one asset here, while exportBoards makes a single
  // OutFile and hands it down to be opened and closed again for page after page.
  auto file = std::make_unique<OutFile>();
  // A failed open returns without a close, just as exportNote leaves its page when its own open
  // fails. Nothing is recorded at this point, so the recorded failure that assets.h speaks of
  // rests on openSiteFile. Another way to fail, if one is added to this function, needs its own
  // siteFailed call, as the board export makes for its reads.
  if (!openSiteFile(site, *file, name)) return false;
  // The length is the caller's, and no terminator is looked for. It has to be in bytes, not
  // characters: the script holds Japanese messages, and a character such as 件 takes three bytes in
  // UTF-8, so a character count would cut off the end of the file.
  outWrite(*file, text, len);
  // The close is part of the result, not mere tidying up: writeAssets goes on to its next file
  // only when this is true. Dropping the value would let the mark be written after a stylesheet or
  // script whose close had failed.
  return closeSiteFile(site, *file);
}
}  // namespace

// The && chain writes the files in a fixed order and stops at the first that fails, leaving what
// is already written where it is. The mark comes last, so this call sets it only once the
// stylesheet and the script are both closed with success; set first, it would mark a directory
// that lacks one of them. If site.js cannot be opened, for example, style.css stays, no mark is
// written and the result is false. None of the three texts depends on the collection: what varies
// from site to site, such as the number of index files, the script reads from the page.
bool writeAssets(Site& site) {
  // An array and not a pointer, because the length below is sizeof mark - 1. The text is 63 bytes
  // with its line end, so sizeof gives 64 and the subtraction drops the terminating zero. Declared
  // as const char*, the same expression would give the size of a pointer less one, 7 on a 64-bit
  // machine, and the sentence would be cut short.
  const char mark[] = "A site written by snipwell --html; a later export replaces it.\n";
  return writeFile(site, "style.css", kStyle, sizeof kStyle - 1) &&
         writeFile(site, "site.js", kScript, sizeof kScript - 1) &&
         writeFile(site, kSiteMark, mark, sizeof mark - 1);
}
