// SPDX-License-Identifier: MIT
// Schema validation with libxml2.
#include "documents/einvoice/schema_validator.h"

#include "core/error.h"

#include <cstdarg>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <mutex>
#include <string_view>

namespace bora::documents::einvoice {
namespace {

// The location the FatturaPA schema imports the signature schema from. offlineLoader answers it
// with the file of the same name in the schema folder.
constexpr std::string_view kSignatureUrl = "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";
constexpr const char* kSignatureFile = "xmldsig-core-schema.xsd";

// The folder whose signature schema answers the import (libxml2's loader is process-wide).
std::string& signatureFolder()
{
    static std::string folder;
    return folder;
}

// Holds the loader libxml2 had before offlineLoader, captured on the first call, so that
// offlineLoader can delegate to it without calling itself.
xmlExternalEntityLoader& defaultLoader()
{
    static xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
    return loader;
}

xmlParserInputPtr offlineLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (url && std::string_view(url) == kSignatureUrl) {
        const std::string local = signatureFolder() + "/" + kSignatureFile;
        return defaultLoader()(local.c_str(), id, context);
    }
    // Any other http or https address gets a null input, so that load fails instead of reaching
    // the network.
    if (url && (std::string_view(url).starts_with("http://") || std::string_view(url).starts_with("https://")))
        return nullptr;  // never the network
    return defaultLoader()(url, id, context);
}

[[noreturn]] void schemaUnreadable(const std::string& path)
{
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kOpen;
    info.description = "the electronic-invoice schema cannot be read";
    info.fileName = path;
    info.operation = "SchemaValidator";
    throw bora::Error(info);
}

// Receives libxml2's error messages. Each is formatted into a fixed buffer, so longer messages are
// cut at 1023 characters, then stripped of trailing newlines and blanks, and kept only if
// non-empty.
void collect(void* context, const char* format, ...)
{
    auto* lines = static_cast<std::vector<std::string>*>(context);
    va_list args;
    va_start(args, format);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    if (!line.empty())
        lines->push_back(line);
}

// Serialises the constructors' changes to libxml2's process-wide loader and to the folder it
// reads.
std::mutex& libxmlMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

struct SchemaValidator::State {
    xmlSchemaPtr schema = nullptr;
};

SchemaValidator::SchemaValidator(const std::string& folder) : m_state(std::make_unique<State>())
{
    const std::lock_guard lock(libxmlMutex());
    // Initialises libxml2, then calls defaultLoader once so it captures the built-in loader before
    // the offline one replaces it.
    xmlInitParser();
    (void)defaultLoader();
    signatureFolder() = folder;
    xmlSetExternalEntityLoader(offlineLoader);
    const std::string path = folder + "/" + kSchemaFile;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
    if (!parser)
        schemaUnreadable(path);
    std::vector<std::string> ignored;
    // Parse messages are collected and then dropped. A failed parse shows only as the null schema
    // below.
    xmlSchemaSetParserErrors(parser, collect, collect, &ignored);
    m_state->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!m_state->schema)
        schemaUnreadable(path);
}

SchemaValidator::~SchemaValidator()
{
    if (m_state && m_state->schema)
        xmlSchemaFree(m_state->schema);
}

std::vector<std::string> SchemaValidator::validate(const QByteArray& xml) const
{
    std::vector<std::string> problems;
    // Parses without network access and with libxml2's own reports silenced. Input that cannot be
    // parsed yields one fixed message instead.
    xmlDocPtr document = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "fattura.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        problems.emplace_back("XML non leggibile");
        return problems;
    }
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(m_state->schema);
    xmlSchemaSetValidErrors(context, collect, collect, &problems);
    const int result = xmlSchemaValidateDoc(context, document);
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(document);
    // A failed validation that left no message still returns one problem, so an empty list means
    // the file is valid.
    if (result != 0 && problems.empty())
        problems.emplace_back("il file non è conforme allo schema");
    return problems;
}

} // namespace bora::documents::einvoice
