/*
 * Checks checkXml from two sides: a table of malformed documents, each with the position and part
 * of the message its fault must carry, and a set of well-formed ones that must yield no fault. The
 * parameterised test runs once for each row of the table. A last test feeds in very deep nesting
 * to show that depth alone does not make the check fail.
 */
#include "engine/xml_check.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_cases.h"

namespace {

using testing_support::PrintTo;

// The document is a std::string while the other texts are plain pointers, because one row has a
// NUL byte inside it and has to be built with an explicit length.
struct BadDocument {
    const char* name;
    std::string text;
    // Both count from 1, and the column counts characters, not bytes.
    int line, column;
    const char* message;  // a part of the fault's message
};

class RefusedDocuments : public testing::TestWithParam<BadDocument> {};

TEST_P(RefusedDocuments, NameTheLineTheColumnAndTheFault) {
    const BadDocument& d = GetParam();
    const std::optional<engine::XmlFault> fault = engine::checkXml(d.text);
    // Has to be an assertion that stops the test, since the lines below dereference the fault.
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->line, d.line) << fault->describe();
    EXPECT_EQ(fault->column, d.column) << fault->describe();
    // Matching only a part lets the rest of the wording change without touching the table.
    EXPECT_NE(fault->message.find(d.message), std::string::npos) << fault->describe();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDocuments,
    testing::Values(
        BadDocument{"RawAmpersandInAttribute", "<Q>\n  <IDs UR=\"https://x/?a=1&b=2\"/>\n</Q>", 2, 26,
                    "'&' must start a reference"},
        BadDocument{"RawLessThanInAttribute", "<Q><IDs A=\"a<b\"/></Q>", 1, 13, "'<' in the value of A"},
        BadDocument{"UndefinedEntity", "<Q><IDs A=\"&nbsp;\"/></Q>", 1, 12, "undefined entity &nbsp;"},
        BadDocument{"NulCharacterReference", "<Q><IDs A=\"ab&#0;cd\"/></Q>", 1, 14, "&#0; refers to a character"},
        BadDocument{"ControlCharacterReference", "<Q>&#x1B;</Q>", 1, 4, "&#x1B; refers"},
        BadDocument{"ReferenceBeyondUnicode", "<Q>&#1114112;</Q>", 1, 4, "refers to a character"},
        BadDocument{"ControlCharacter", "<Q><IDs A=\"a\x01\"/></Q>", 1, 13, "U+0001 is not allowed"},
        BadDocument{"NulByte", std::string("<Q>a\0b</Q>", 9), 1, 5, "U+0000 is not allowed"},
        BadDocument{"NotUtf8", "<Q>caf\xE9</Q>", 1, 7, "byte 0xE9 is not UTF-8"},
        // Past a long run of plain text, which is checked eight bytes at a time.
        BadDocument{"ControlCharacterAfterLongText", "<Q>a run of plain text\x1F</Q>", 1, 23, "U+001F is not allowed"},
        BadDocument{"NotUtf8AfterLongText", "<Q>a run of plain text\xC0</Q>", 1, 23, "byte 0xC0 is not UTF-8"},
        BadDocument{"DeclarationAfterBlanks", "  <?xml version=\"1.0\"?><Q/>", 1, 3, "only allowed at the very start"},
        BadDocument{"DeclarationAfterAComment", "<!-- c --><?xml version=\"1.0\"?><Q/>", 1, 11,
                    "only allowed at the very start"},
        BadDocument{"DoubleDashInComment", "<Q><!-- a -- b --></Q>", 1, 11, "'--' inside a comment"},
        BadDocument{"CommentEndingInThreeDashes", "<Q><!-- a ---></Q>", 1, 11, "'--' inside a comment"},
        BadDocument{"DoctypeWithEntity", "<!DOCTYPE Q [<!ENTITY e \"x\">]>\n<Q A=\"&e;\"/>", 1, 1,
                    "a DOCTYPE is not accepted"},
        BadDocument{"Empty", "", 1, 1, "no root element"}, BadDocument{"OnlyBlanks", " \n ", 2, 2, "no root element"},
        BadDocument{"TextBeforeTheRoot", "garbage <Q/>", 1, 1, "text before the root element"},
        BadDocument{"TextAfterTheRoot", "<Q/>\ntail", 2, 1, "text after the root element"},
        BadDocument{"TwoRoots", "<Q/><R/>", 1, 5, "a second root element"},
        BadDocument{"UnclosedRoot", "<Q>\n<IDs/>", 1, 1, "element Q is not closed"},
        BadDocument{"MismatchedEndTag", "<Q><IDs></Ids></Q>", 1, 9, "</Ids> does not match <IDs>"},
        BadDocument{"AttributeTwice", "<Q><IDs A=\"1\" B=\"2\" A=\"3\"/></Q>", 1, 21, "attribute A is given twice"},
        BadDocument{"TwoAttributesTwice", "<Q><IDs Z=\"1\" B=\"2\" Z=\"3\" B=\"4\"/></Q>", 1, 27,
                    "attribute B is given twice"},
        BadDocument{"UnquotedValue", "<Q A=1/>", 1, 6, "must be in quotes"},
        BadDocument{"NoBlankBetweenAttributes", "<Q A=\"1\"B=\"2\"/>", 1, 9, "a blank must separate"},
        BadDocument{"LessThanInText", "<Q>a < b</Q>", 1, 6, "'<' must start a tag"},
        BadDocument{"CdataEndInText", "<Q>a ]]> b</Q>", 1, 6, "']]>' is not allowed in text"},
        BadDocument{"UnclosedComment", "<Q><!-- open</Q>", 1, 4, "the comment is not closed"},
        BadDocument{"UnclosedCdata", "<Q><![CDATA[ x</Q>", 1, 4, "the CDATA section is not closed"},
        BadDocument{"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Q/>", 1, 1,
                    "encoding ISO-8859-1 is not UTF-8"},
        BadDocument{"VersionTwo", "<?xml version=\"2.0\"?><Q/>", 1, 1, "XML version 2.0 is not 1.x"},
        BadDocument{"ColumnsCountCharactersNotBytes", "<Q A=\"\xC3\xA9\xC3\xA9&\"/>", 1, 9, "'&' must start"},
        BadDocument{"CarriageReturnsEndLines", "<Q>\r\n\r<R/>&</Q>", 3, 5, "'&' must start"}),
    testing_support::caseName);

// Several documents sit just inside a rule that the table tests from outside: a byte order mark
// may precede the declaration, single dashes are fine in a comment, "]] >" does not end a CDATA
// section, and &#x10FFFF; is the last valid reference, one below the refused &#1114112;.
TEST(XmlCheck, AcceptsWellFormedDocuments) {
    for (const char* text : {
             "<Q/>",
             "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes' ?>\n<Q/>",
             "  \n<Q/>\n  ",
             "<!-- before --><?stylesheet x?><Q>\n<!-- inside - with a dash --><IDs/>\n</Q><!-- after -->",
             "<Q A='single \"quotes\"' B=\"&lt;&gt;&amp;&apos;&quot;&#9;&#x10FFFF;\"/>",
             "<Q><![CDATA[ a < b && ]] > ]]>text &#233; \xE2\x82\xAC</Q>",
             "<r\xC3\xA9sum\xC3\xA9 xml:lang=\"fr\"><a.b-c_d:e/></r\xC3\xA9sum\xC3\xA9 >",
         }) {
        const std::optional<engine::XmlFault> fault = engine::checkXml(text);
        EXPECT_FALSE(fault.has_value()) << text << "\n" << (fault ? fault->describe() : "");
    }
}

TEST(XmlCheck, DeepNestingIsCheckedWithoutRecursion) {
    std::string deep;
    // With 200000 open elements, a checker that called itself for each level would risk running
    // out of stack.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    EXPECT_FALSE(engine::checkXml(deep).has_value());
    // Dropping the final '>' leaves the outermost end tag incomplete. That this is noticed shows
    // the check really reads such a document to its end.
    deep.pop_back();
    EXPECT_TRUE(engine::checkXml(deep).has_value());
}

}  // namespace
