// SPDX-License-Identifier: MIT
// What an expression sees of the tables: fields of work areas, the deleted mark and the record number.
#pragma once

#include "core/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace bora::dbf::expr {

// A field resolved once, when the expression is compiled. Its meaning belongs to the environment
// that produced it (the workspace stores the work area number and the field's position); the
// expression only hands it back. Index keys are evaluated for every record, so evaluation never
// looks a field up by name again.
struct FieldHandle {
    std::int32_t area = -1;
    std::int32_t field = -1;

    friend bool operator==(const FieldHandle&, const FieldHandle&) = default;
};

// The tables as an expression sees them. The workspace implements it for one work area, the
// "bound" area: the one a key or condition belongs to, which bare names, "FIELD -> name",
// DELETED() and RECNO() refer to. An expression is evaluated against the same environment (or
// one for which the handles it gave out are still valid) that it was compiled with.
class Environment {
public:
    virtual ~Environment() = default;

    // Resolves a field at compile time. `alias` is empty for a bare name and for "FIELD -> name"
    // (the bound area), otherwise the alias of "ALIAS -> name". Names arrive as written in the
    // expression; the environment compares them without regard to case.
    // Returns nullopt when there is no such alias or field; the compiler then reports the name.
    virtual std::optional<FieldHandle> resolveField(std::string_view alias, std::string_view name) = 0;

    // The value of a resolved field in its area's current record: text padded to the field width,
    // a number carrying the field's width and decimals, a date (possibly empty), a logical.
    // Memo fields give their text. May throw bora::Error (e.g. a read failure).
    virtual Value fieldValue(FieldHandle field) = 0;

    // The deleted mark of the bound area's current record (false at end of file).
    virtual bool deleted() = 0;

    // The record number of the bound area's current record (record count + 1 at end of file).
    virtual std::int64_t recno() = 0;
};

// No fields and no record: for expressions that refer to none, such as a literal MKSTR wrote.
// DELETED() is false and RECNO() 0.
class EmptyEnvironment final : public Environment {
public:
    std::optional<FieldHandle> resolveField(std::string_view, std::string_view) override { return std::nullopt; }
    Value fieldValue(FieldHandle) override { return {}; }
    bool deleted() override { return false; }
    std::int64_t recno() override { return 0; }
};

} // namespace bora::dbf::expr
