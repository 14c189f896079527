/*
 * Loads an XML document with libxml2 and offers a small read-only view of it. A Node wraps one
 * element pointer owned by document_, so nodes are valid only while that document stays loaded;
 * the next load frees it. Each load builds a fresh parser context whose SAX hooks abort on any
 * entity declaration. It keeps the document only when it is well-formed and has a root element.
 * Searches walk elements depth-first in document order.
 */
#include "kvutil/microsoftxmlparser.h"

#include "kvutil/simplefile.h"
#include "kvutil/userroot.h"

#include <climits>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <string>

namespace {

// Nothing is loaded from anywhere: no network, no external DTD, entities never substituted.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

void initialiseLibrary() {
    // The function-local static runs xmlInitParser exactly once, even when several threads make
    // their first load at the same time.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    static_cast<void>(initialised);
}

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// Set on the context's private pointer once the document declares an entity.
struct ParseGuard {
    // load reads this after the parse, so a refused entity is reported as such rather than as an
    // ordinary syntax error.
    bool entityDeclared = false;
};

// Stops the parse at the first entity declaration, before any entity can be used.
void refuseEntity(void* userData) {
    // libxml2 passes the parser context as the SAX user data unless another is set, which is why
    // it can be cast back here.
    auto* context = static_cast<xmlParserCtxt*>(userData);
    static_cast<ParseGuard*>(context->_private)->entityDeclared = true;
    xmlStopParser(context);
}

void onEntityDecl(void* userData, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    refuseEntity(userData);
}

void onUnparsedEntityDecl(void* userData, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuseEntity(userData);
}

const xmlChar* asXml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Takes ownership of text that libxml2 allocated, converts it, then frees it. A null pointer gives
// an empty string.
CKString takeXmlText(xmlChar* text) {
    if (text == nullptr) {
        return {};
    }
    CKString result = CKString::FromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

bool isElementNamed(const xmlNode* node, const std::string& name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, asXml(name)) != 0;
}

// Visits the elements below `node` in document order until `visit` answers false.
template <class Visit>
bool forEachDescendant(xmlNode* node, Visit&& visit) {
    // A child's whole subtree is visited before its next sibling, and a false from any depth
    // unwinds every level at once.
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (!visit(child) || !forEachDescendant(child, visit)) {
            return false;
        }
    }
    return true;
}

} // namespace

void MicrosoftXmlParser::FreeDocument::operator()(_xmlDoc* document) const { xmlFreeDoc(document); }

MicrosoftXmlParser::MicrosoftXmlParser() = default;
MicrosoftXmlParser::~MicrosoftXmlParser() = default;
MicrosoftXmlParser::MicrosoftXmlParser(MicrosoftXmlParser&&) noexcept = default;
MicrosoftXmlParser& MicrosoftXmlParser::operator=(MicrosoftXmlParser&&) noexcept = default;

void MicrosoftXmlParser::LoadFromBytes(std::string_view bytes) { load(bytes, nullptr, "XML text"); }

void MicrosoftXmlParser::LoadFromString(const CKString& text) { load(text.ToUtf8(), "UTF-8", "XML text"); }

void MicrosoftXmlParser::LoadFromFile(const CKString& path) {
    // The reset comes before the read, so a file that cannot be read leaves no earlier document
    // loaded.
    document_.reset();
    const std::string file = kvutil::NativePath(path.ToUtf8()).string();
    load(SimpleFile::ReadAll(file), nullptr, file);
}

void MicrosoftXmlParser::load(std::string_view bytes, const char* encoding, const std::string& source) {
    document_.reset();
    // xmlCtxtReadMemory takes an int length, so anything above INT_MAX is refused rather than
    // narrowed by the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        KV_THROW(ExceptionXmlParse, 0, source + ": document too large");
    }
    initialiseLibrary();
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
    if (!context) {
        KV_THROW(ExceptionXmlParse, 0, source + ": out of memory");
    }
    ParseGuard guard;
    // The hooks are installed on this context only, before parsing, and reach guard through
    // _private while the parse runs.
    context->_private = &guard;
    context->sax->entityDecl = onEntityDecl;
    context->sax->unparsedEntityDecl = onUnparsedEntityDecl;

    std::unique_ptr<_xmlDoc, FreeDocument> document(xmlCtxtReadMemory(
        context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, kParseOptions));
    // This is checked before well-formedness, so a refused entity gets its own message whatever
    // else the parse returned. Any partial document is freed by its unique_ptr as the exception
    // leaves.
    if (guard.entityDeclared) {
        KV_THROW(ExceptionXmlParse, 0, source + ": documents that declare entities are refused");
    }
    if (!document || context->wellFormed == 0 || xmlDocGetRootElement(document.get()) == nullptr) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        const std::string detail = error != nullptr && error->message != nullptr
                                       ? "line " + std::to_string(error->line) + ": " + error->message
                                       : std::string("no root element");
        KV_THROW(ExceptionXmlParse, error != nullptr ? error->code : 0, source + " is not well-formed XML, " + detail);
    }
    // document_ changes only on success; after any throw above it stays empty, because it was
    // reset at the start.
    document_ = std::move(document);
}

MicrosoftXmlParser::Node MicrosoftXmlParser::GetDocumentElement() const {
    return Node(document_ ? xmlDocGetRootElement(document_.get()) : nullptr);
}

MicrosoftXmlParser::Node MicrosoftXmlParser::FindElement(const CKString& name) const {
    const Node root = GetDocumentElement();
    // The root itself counts as a match here, unlike Node::FindElement, which searches only below
    // its node.
    if (root.IsNull() || isElementNamed(root.node_, name.ToUtf8())) {
        return root;
    }
    return root.FindElement(name);
}

CKString MicrosoftXmlParser::Node::GetName() const {
    return node_ != nullptr ? CKString::FromUtf8(reinterpret_cast<const char*>(node_->name)) : CKString();
}

CKString MicrosoftXmlParser::Node::GetText() const {
    return node_ != nullptr ? takeXmlText(xmlNodeGetContent(node_)) : CKString();
}

bool MicrosoftXmlParser::Node::HasAttribute(const CKString& name) const {
    return node_ != nullptr && xmlHasProp(node_, asXml(name.ToUtf8())) != nullptr;
}

CKString MicrosoftXmlParser::Node::GetAttribute(const CKString& name, const CKString& defaultValue) const {
    // This is checked first, so a missing attribute gives defaultValue, while a present but empty
    // one gives an empty string.
    if (!HasAttribute(name)) {
        return defaultValue;
    }
    return takeXmlText(xmlGetProp(node_, asXml(name.ToUtf8())));
}

std::vector<MicrosoftXmlParser::Node> MicrosoftXmlParser::Node::GetChildren() const {
    std::vector<Node> children;
    for (xmlNode* child = node_ != nullptr ? node_->children : nullptr; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            children.push_back(Node(child));
        }
    }
    return children;
}

MicrosoftXmlParser::Node MicrosoftXmlParser::Node::FindElement(const CKString& name) const {
    Node found;
    if (node_ != nullptr) {
        const std::string wanted = name.ToUtf8();
        forEachDescendant(node_, [&](xmlNode* element) {
            if (isElementNamed(element, wanted)) {
                found = Node(element);
                return false;
            }
            return true;
        });
    }
    return found;
}

std::vector<MicrosoftXmlParser::Node> MicrosoftXmlParser::Node::FindElements(const CKString& name) const {
    std::vector<Node> found;
    if (node_ != nullptr) {
        const std::string wanted = name.ToUtf8();
        forEachDescendant(node_, [&](xmlNode* element) {
            if (isElementNamed(element, wanted)) {
                found.push_back(Node(element));
            }
            return true;
        });
    }
    return found;
}
