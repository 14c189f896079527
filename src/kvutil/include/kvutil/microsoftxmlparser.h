// A read-only XML document: load from text or a file, find elements by name, walk children,
// read text and attributes.
//
// Documents come from outside, so nothing is fetched while parsing: no network, no external
// DTD, and a document whose DOCTYPE declares entities is refused outright (no entity ever
// expands). A malformed document raises ExceptionXmlParse naming the line and the problem.
#pragma once

#include "kvutil/ckstring.h"
#include "kvutil/korvanexception.h"

#include <memory>
#include <string_view>
#include <vector>

KV_DEFINE_EXCEPTION(ExceptionXmlParse);

struct _xmlNode;
struct _xmlDoc;

class MicrosoftXmlParser {
public:
    // An element of the loaded document, valid while its parser holds that document.
    // A null node (nothing found) answers empty text and no children.
    class Node {
    public:
        Node() = default;
        bool IsNull() const { return node_ == nullptr; }
        explicit operator bool() const { return node_ != nullptr; }

        // The local name, without a namespace prefix.
        CKString GetName() const;
        // All text below the element, concatenated.
        CKString GetText() const;
        bool HasAttribute(const CKString& name) const;
        CKString GetAttribute(const CKString& name, const CKString& defaultValue = CKString()) const;
        // Child elements, in document order.
        std::vector<Node> GetChildren() const;
        // The first element of that name below this one, in document order, or a null node.
        Node FindElement(const CKString& name) const;
        // Every element of that name below this one, in document order.
        std::vector<Node> FindElements(const CKString& name) const;

    private:
        friend class MicrosoftXmlParser;
        explicit Node(_xmlNode* node) : node_(node) {}
        _xmlNode* node_ = nullptr;
    };

    MicrosoftXmlParser();
    ~MicrosoftXmlParser();
    MicrosoftXmlParser(MicrosoftXmlParser&&) noexcept;
    MicrosoftXmlParser& operator=(MicrosoftXmlParser&&) noexcept;

    // Each replaces the loaded document; on failure the parser holds no document.
    // Bytes carry their own encoding (declaration or byte-order mark, UTF-8 by default).
    void LoadFromBytes(std::string_view bytes);
    void LoadFromString(const CKString& text);
    // The path may use backslashes as separators.
    void LoadFromFile(const CKString& path);

    bool IsLoaded() const { return document_ != nullptr; }
    // The root element, or a null node when nothing is loaded.
    Node GetDocumentElement() const;
    // The first element of that name in the document, the root included, or a null node.
    Node FindElement(const CKString& name) const;

private:
    struct FreeDocument {
        void operator()(_xmlDoc* document) const;
    };
    void load(std::string_view bytes, const char* encoding, const std::string& source);

    std::unique_ptr<_xmlDoc, FreeDocument> document_;
};
