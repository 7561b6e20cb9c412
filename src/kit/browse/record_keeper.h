// SPDX-License-Identifier: MIT
// Puts a work area's record pointer back where it was when reading elsewhere is done, also when
// the reading is broken off by an error.
#pragma once

#include "dbf/workspace/work_area.h"

#include <cstdint>

namespace bora::kit {

class RecordKeeper {
public:
    explicit RecordKeeper(dbf::workspace::WorkArea& area) : m_area(area), m_recno(area.eof() ? 0 : area.recno()) {}
    RecordKeeper(const RecordKeeper&) = delete;
    RecordKeeper& operator=(const RecordKeeper&) = delete;
    // While an error unwinds, a failure to go back is the lesser fault and is not raised again.
    ~RecordKeeper()
    {
        if (!m_restored) {
            try {
                m_area.goTo(m_recno);
            } catch (...) {
            }
        }
    }
    // Goes back now; errors reach the caller.
    void restore()
    {
        m_restored = true;
        m_area.goTo(m_recno);
    }

private:
    dbf::workspace::WorkArea& m_area;
    std::uint32_t m_recno;
    bool m_restored = false;
};

} // namespace bora::kit
