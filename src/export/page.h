// The frame every page of the site shares: HTML5, UTF-8, lang="ja", the
// viewport of a phone, the one stylesheet, a policy that lets the page load
// nothing but the site's own files, and a way back to the index.
#pragma once
#include <string>

#include "store/out_file.h"

/// Which page: the index has the search, and no way back.
enum class PageRole { Index, Other };

/// `titleHtml` is escaped already. `crumbsHtml`: links after the one to the
/// index, escaped, or empty.
void beginPage(OutFile& page, const std::string& titleHtml, const std::string& crumbsHtml,
               PageRole role = PageRole::Other);

/// `navHtml`: links at the foot of the page (previous, next), or empty.
void endPage(OutFile& page, const std::string& navHtml, PageRole role = PageRole::Other);

/// `<a href="HREF">TEXT</a>`; `href` is a page name of the site and
/// `textHtml` is escaped already.
std::string pageLink(const std::string& href, const std::string& textHtml);
