// Every page of the site begins and ends here, so the security policy and
// the way back to the index are set in one place for all of them.
#include "export/page.h"

#include "export/site_texts.h"

void beginPage(OutFile& page, const std::string& titleHtml, const std::string& crumbsHtml, PageRole role) {
  outWrite(page,
           "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           // "file:" beside 'self': not every browser counts a file of the
           // same directory as the page's own origin.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'self' file:; script-src 'self' file:; img-src 'self' file:\">\n"
           "<link rel=\"stylesheet\" href=\"style.css\">\n<title>");
  // Used here and in the heading. Browsers show tags inside a title element as text, so it may
  // hold entities but no markup.
  outWrite(page, titleHtml);
  outWrite(page, "</title>\n</head>\n<body>\n");
  if (role != PageRole::Index) {
    outWrite(page, "<nav class=\"crumbs\">");
    outWrite(page, pageLink("index.html", kTextIndex));
    if (!crumbsHtml.empty()) {
      outWrite(page, " › ");
      outWrite(page, crumbsHtml);
    }
    outWrite(page, "</nav>\n");
  }
  outWrite(page, "<main>\n<h1>");
  outWrite(page, titleHtml);
  outWrite(page, "</h1>\n");
}

void endPage(OutFile& page, const std::string& navHtml, PageRole role) {
  outWrite(page, "</main>\n");
  if (role != PageRole::Index) {
    outWrite(page, "<footer>");
    if (!navHtml.empty()) {
      outWrite(page, navHtml);
      outWrite(page, " · ");
    }
    outWrite(page, pageLink("index.html", kTextBackToIndex));
    outWrite(page, "</footer>\n");
  }
  // On the index the search; on every page the marks of the words a result
  // was opened for.
  outWrite(page, "<script src=\"site.js\"></script>\n");
  outWrite(page, "</body>\n</html>\n");
}

// Nothing is escaped here: a quote in `href` would end the attribute early.
std::string pageLink(const std::string& href, const std::string& textHtml) {
  return "<a href=\"" + href + "\">" + textHtml + "</a>";
}
