// SPDX-License-Identifier: MIT
// What index keys and conditions see: the fields of one work area, read either from a given
// record image (the record before or after a write, a record read while building) or from the
// area's current record.
#pragma once

#include "dbf/expr/environment.h"
#include "dbf/table/record_buffer.h"
#include "dbf/workspace/workspace.h"
#include "dbf/workspace/workspace_environment.h"

#include <cstdint>
#include <string_view>

namespace bora::dbf::cdx {

class RecordEnvironment final : public expr::Environment {
public:
    RecordEnvironment(workspace::Workspace& workspace, workspace::WorkArea& area);

    // Evaluate against this image of record recno until clearImage(); the image is copied.
    void setImage(std::string_view image, std::uint32_t recno);
    // Evaluate against the area's current record.
    void clearImage() { m_hasImage = false; }
    workspace::WorkArea& area() { return m_area; }

    std::optional<expr::FieldHandle> resolveField(std::string_view alias, std::string_view name) override;
    Value fieldValue(expr::FieldHandle field) override;
    bool deleted() override;
    std::int64_t recno() override;

private:
    workspace::WorkArea& m_area;
    workspace::WorkspaceEnvironment m_others;
    table::RecordBuffer m_image;
    std::uint32_t m_recno = 0;
    bool m_hasImage = false;
};

// Sets an image for the scope and returns to the current record afterwards.
class ImageScope {
public:
    ImageScope(RecordEnvironment& env, std::string_view image, std::uint32_t recno) : m_env(env) { env.setImage(image, recno); }
    ~ImageScope() { m_env.clearImage(); }
    ImageScope(const ImageScope&) = delete;
    ImageScope& operator=(const ImageScope&) = delete;

private:
    RecordEnvironment& m_env;
};

}  // namespace bora::dbf::cdx
