#include <gtest/gtest.h>

#include "app/window/document_title_hook.h"

namespace velto {
namespace {

TEST(DocumentTitle, OnlyWhiteSpaceKeepsThePreviousTitle) {
  struct Case {
    const char* title;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"\t\n\r\v\f", true},
      {"\xC2\xA0", true},             // no-break space
      {"\xE2\x80\x83 \xE3\x80\x80", true},  // em space, ideographic space
      {"\xE2\x80\xA8", true},         // line separator
      {"\xC2\x85", true},             // next line
      {" Inbox ", false},
      {"\xE2\x80\x8B", false},        // zero-width space is not white space
      {"\xFF", false},                // not UTF-8: shown as received
  };
  for (const Case& c : cases) EXPECT_EQ(is_blank_title(c.title), c.blank) << c.title;
}

}  // namespace
}  // namespace velto
