// SPDX-License-Identifier: MIT
// The working copies of a record editor: one value per edited field, held while the dialog is
// open and written to the record only by a successful save.
#pragma once

#include "core/value.h"
#include "data/schema/schema_types.h"
#include "dbf/workspace/work_area.h"
#include "kit/controls/control.h"

#include <string>
#include <string_view>
#include <vector>

namespace bora::app {

class MasterRecord {
public:
    // Blank copies of the named fields of table: character fields as blanks of the field's
    // width, memo fields as an empty text, numbers 0, dates empty, logicals false.
    // Throws bora::Error (argument) for a table or field the schema does not know.
    MasterRecord(std::string_view table, const std::vector<std::string_view>& fields);

    // Every copy from the area's current record.
    void readFrom(dbf::workspace::WorkArea& area);
    // Every copy into the area's current record (the caller holds the lock and commits).
    void writeTo(dbf::workspace::WorkArea& area) const;

    // REQUIRES: field is one of the copies (else bora::Error, argument).
    bora::Value& operator[](std::string_view field);
    const bora::Value& operator[](std::string_view field) const;
    // A text copy without its trailing blanks ("" for a copy of another type).
    std::string trimmed(std::string_view field) const;
    // A text copy padded with blanks (or cut) to its field's width: how a key compares.
    std::string padded(std::string_view field) const;

    // The get/set pair a control is bound with; the copy keeps its field's type.
    kit::Binding bind(std::string_view field);

private:
    struct Copy {
        std::string_view field;
        data::FieldType type;
        int width;
        bora::Value value;
    };
    Copy& copyOf(std::string_view field);
    const Copy& copyOf(std::string_view field) const;

    std::vector<Copy> m_copies;
};

} // namespace bora::app
