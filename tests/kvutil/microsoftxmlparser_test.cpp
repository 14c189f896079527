/*
 * Exercises MicrosoftXmlParser: loading from a wide string, a file or raw bytes, then walking the
 * resulting Node values by name, children, text and attributes. A Node that was not found is a
 * null node that answers empty to every query instead of throwing, so lookups can be chained. A
 * failed load throws ExceptionFileIo for an unreadable file or ExceptionXmlParse for bad text, and
 * leaves nothing loaded even if a document was loaded before. Documents that declare entities are
 * refused, and an external DTD's content never reaches element text. Files are written under the
 * folder named by KV_HOME.
 */
#include "kvutil/microsoftxmlparser.h"
#include "kvutil/simplefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Mixes a namespaced element, CDATA, an escaped ampersand and an empty element, each of which is
// checked below.
constexpr const wchar_t* kDocument =
    L"<?xml version='1.0'?>\n"
    L"<config xmlns:k='urn:k'>\n"
    L"  <models family='A'><model id='1'>Alpha</model><model id='2'>Beta &amp; Co</model></models>\n"
    L"  <k:paper size='A4'><![CDATA[<raw>]]></k:paper>\n"
    L"  <empty/>\n"
    L"</config>";

TEST(MicrosoftXmlParser, FindsElementsAnywhereAndReadsTextAndAttributes) {
    MicrosoftXmlParser parser;
    parser.LoadFromString(kDocument);

    const MicrosoftXmlParser::Node root = parser.GetDocumentElement();
    EXPECT_EQ(root.GetName(), CKString(L"config"));
    // FindElement on the parser also matches the document element itself.
    EXPECT_EQ(parser.FindElement(L"config").GetName(), CKString(L"config"));

    const MicrosoftXmlParser::Node models = root.FindElement(L"models");
    EXPECT_EQ(models.GetAttribute(L"family"), CKString(L"A"));
    const std::vector<MicrosoftXmlParser::Node> children = models.GetChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1].GetAttribute(L"id"), CKString(L"2"));
    EXPECT_EQ(children[1].GetText(), CKString(L"Beta & Co"));
    // FindElements looks below the root at any depth, since both model elements sit inside models.
    EXPECT_EQ(root.FindElements(L"model").size(), 2u);

    // The prefixed k:paper is found by its local name alone.
    const MicrosoftXmlParser::Node paper = parser.FindElement(L"paper");
    EXPECT_EQ(paper.GetAttribute(L"size"), CKString(L"A4"));
    // CDATA content comes back as text, unparsed.
    EXPECT_EQ(paper.GetText(), CKString(L"<raw>"));

    EXPECT_TRUE(parser.FindElement(L"empty").GetText().IsEmpty());
    EXPECT_FALSE(models.HasAttribute(L"missing"));
    // The second argument is returned when the attribute is absent.
    EXPECT_EQ(models.GetAttribute(L"missing", L"fallback"), CKString(L"fallback"));
}

TEST(MicrosoftXmlParser, ANodeThatWasNotFoundAnswersEmpty) {
    MicrosoftXmlParser parser;
    // Before any load, the document element is null.
    EXPECT_TRUE(parser.GetDocumentElement().IsNull());
    parser.LoadFromString(kDocument);
    const MicrosoftXmlParser::Node missing = parser.FindElement(L"nowhere");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(missing.GetText().IsEmpty());
    EXPECT_TRUE(missing.GetChildren().empty());
    EXPECT_TRUE(missing.FindElement(L"model").IsNull());
    EXPECT_EQ(missing.GetAttribute(L"id", L"none"), CKString(L"none"));
}

TEST(MicrosoftXmlParser, LoadsFilesAndBytesInTheirOwnEncoding) {
    const std::filesystem::path file = std::filesystem::path(std::getenv("KV_HOME")) / "models.xml";
    // The file declares ISO-8859-1, so its single-byte characters must be read by that declaration
    // rather than as UTF-8.
    SimpleFile::WriteAll(file, "<?xml version='1.0' encoding='ISO-8859-1'?><m name='Gr\xFC\xDF'/>");
    MicrosoftXmlParser parser;
    parser.LoadFromFile(CKString(file.string()));
    EXPECT_EQ(parser.GetDocumentElement().GetAttribute(L"name"), CKString(L"Grüß"));
    // The same file still loads when its name follows a backslash.
    parser.LoadFromFile(CKString(file.parent_path().string() + "\\models.xml"));
    EXPECT_TRUE(parser.IsLoaded());

    // The bytes start with a UTF-16 little-endian byte-order mark, so the text is read as UTF-16.
    const std::string utf16{"\xFF\xFE<\0a\0/\0>\0", 10};
    parser.LoadFromBytes(utf16);
    EXPECT_EQ(parser.GetDocumentElement().GetName(), CKString(L"a"));

    EXPECT_THROW(parser.LoadFromFile(CKString((file.parent_path() / "missing.xml").string())), ExceptionFileIo);
    // The failed load also clears the document that was loaded before it.
    EXPECT_FALSE(parser.IsLoaded());
}

TEST(MicrosoftXmlParser, AMalformedDocumentIsAClearErrorAndLeavesNothingLoaded) {
    // The cases are empty or blank text, text with no root, unclosed or mismatched tags, a
    // repeated attribute, an undeclared entity, two roots, invalid bytes, and a declaration with
    // no element.
    const char* const malformed[] = {
        "",
        "   ",
        "text only",
        "<a>",
        "<a></b>",
        "<a x='1' x='2'/>",
        "<a>&undeclared;</a>",
        "<a/><b/>",
        "<a>\xFF\xFE</a>",
        "<?xml version='1.0'?>",
    };
    for (const char* text : malformed) {
        MicrosoftXmlParser parser;
        // Loading a good document first shows that a failed load discards it.
        parser.LoadFromString(L"<ok/>");
        try {
            parser.LoadFromBytes(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ExceptionXmlParse& error) {
            EXPECT_NE(error.GetMessage().ToUtf8().find("not well-formed"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(parser.IsLoaded()) << text;
    }
}

TEST(MicrosoftXmlParser, DocumentsDeclaringEntitiesAreRefusedBeforeAnythingExpands) {
    const std::filesystem::path secret = std::filesystem::path(std::getenv("KV_HOME")) / "secret.txt";
    SimpleFile::WriteAll(secret, "TOP-SECRET");
    const std::string external =
        "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY x SYSTEM 'file://" + secret.string() + "'>]><a>&x;</a>";
    const std::string laughs =
        "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>"
        "<!ENTITY lol1 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>"
        "<!ENTITY lol2 '&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;'>"
        "<!ENTITY lol3 '&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;'>]><lolz>&lol3;</lolz>";
    const std::string parameter =
        "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY % p SYSTEM 'file://" + secret.string() + "'> %p;]><a/>";
    const std::string unparsed = "<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>]><a/>";
    // The four documents are an external entity naming a file, entities nested tenfold three
    // times, a parameter entity naming a file, and an unparsed entity with a notation. Each must
    // be refused because it declares entities.
    for (const std::string& attack : {external, laughs, parameter, unparsed}) {
        MicrosoftXmlParser parser;
        try {
            parser.LoadFromBytes(attack);
            ADD_FAILURE() << "accepted: " << attack;
        } catch (const ExceptionXmlParse& error) {
            EXPECT_NE(error.GetMessage().ToUtf8().find("declare entities"), std::string::npos) << error.what();
            // The error text must not carry the file's contents, which shows the entity was
            // refused before it was resolved.
            EXPECT_EQ(std::string(error.what()).find("TOP-SECRET"), std::string::npos);
        }
        EXPECT_FALSE(parser.IsLoaded());
    }
}

TEST(MicrosoftXmlParser, AnExternalDtdIsNeverRead) {
    const std::filesystem::path dtd = std::filesystem::path(std::getenv("KV_HOME")) / "evil.dtd";
    SimpleFile::WriteAll(dtd, "<!ENTITY x 'FROM-THE-DTD'>");
    MicrosoftXmlParser parser;
    try {
        // Either outcome passes: the load refuses the undeclared entity, or the element text lacks
        // the DTD's value.
        parser.LoadFromBytes("<!DOCTYPE a SYSTEM 'file://" + dtd.string() + "'><a>&x;</a>");
        EXPECT_EQ(parser.GetDocumentElement().GetText().ToUtf8().find("FROM-THE-DTD"), std::string::npos);
    } catch (const ExceptionXmlParse&) {
        SUCCEED(); // refusing the unknown entity is as good as not reading the DTD
    }
}

} // namespace
