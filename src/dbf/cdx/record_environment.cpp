// SPDX-License-Identifier: MIT
// RecordEnvironment: field handles are (area number, field position) as in the workspace's own.
#include "dbf/cdx/record_environment.h"

namespace bora::dbf::cdx {

// Fields named by alias in any area resolve through the workspace's own environment, so field
// handles carry the area number that fieldValue uses to choose a source.
RecordEnvironment::RecordEnvironment(workspace::Workspace& workspace, workspace::WorkArea& area)
    : m_area(area), m_others(workspace, area.number())
{
}

void RecordEnvironment::setImage(std::string_view image, std::uint32_t recno)
{
    // The bytes are copied into the owned buffer, so the caller's image may be freed right after
    // the call.
    m_image.bytes().assign(image);
    m_recno = recno;
    m_hasImage = true;
}

std::optional<expr::FieldHandle> RecordEnvironment::resolveField(std::string_view alias, std::string_view name)
{
    return m_others.resolveField(alias, name);
}

Value RecordEnvironment::fieldValue(expr::FieldHandle field)
{
    // Only fields of this area come from the image; fields of other areas still come from those
    // areas' current records.
    if (m_hasImage && field.area == m_area.number())
        return m_area.table().value(m_image, field.field, m_recno);
    return m_others.fieldValue(field);
}

bool RecordEnvironment::deleted()
{
    // The deletion mark and record number come from the image while one is set.
    return m_hasImage ? m_image.isDeleted() : m_others.deleted();
}

std::int64_t RecordEnvironment::recno()
{
    return m_hasImage ? m_recno : m_others.recno();
}

}  // namespace bora::dbf::cdx
