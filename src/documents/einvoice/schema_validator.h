// SPDX-License-Identifier: MIT
// Validation of FatturaPA files in memory against the official schema (libxml2), offline: the
// schema's import of the W3C signature schema is answered from the schema's own folder.
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

namespace bora::documents::einvoice {

class SchemaValidator {
public:
    // Loads Schema_del_file_xml_FatturaPA_v1.2.2.xsd and xmldsig-core-schema.xsd from folder,
    // without the network. Throws bora::Error when the schema cannot be read.
    explicit SchemaValidator(const std::string& folder);
    ~SchemaValidator();
    SchemaValidator(const SchemaValidator&) = delete;
    SchemaValidator& operator=(const SchemaValidator&) = delete;

    // The schema's complaints about xml (one line each, as libxml2 words them); none when valid.
    [[nodiscard]] std::vector<std::string> validate(const QByteArray& xml) const;

    // The schema file's name inside its folder.
    static constexpr const char* kSchemaFile = "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace bora::documents::einvoice
