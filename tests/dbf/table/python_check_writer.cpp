// SPDX-License-Identifier: MIT
// Writes the table that python_check.py reads back with an independent DBF reader.
#include "core/ansi.h"
#include "dbf/workspace/workspace.h"

#include <iostream>

using namespace bora;
using namespace bora::dbf;

// Builds a seven-field table named CHECK (types C, N, D, L and M) in the folder given as the only
// argument. It appends three rows that cover a leap day, an empty date, negative numbers, a number
// filling its whole width, accented text and an empty memo. It then marks row 2 deleted and closes
// the workspace. The exit status is 2 for wrong usage, 1 when any std::exception escapes, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: python_check_writer <folder>\n";
        return 2;
    }
    try {
        workspace::Workspace ws;
        const std::string path = std::string(argv[1]) + "/CHECK";
        ws.createTable(path, {{"CODICE", 'C', 10, 0}, {"RAGSOC", 'C', 30, 0}, {"IMPORTO", 'N', 12, 2},
                              {"QTA", 'N', 6, 0}, {"DATA", 'D', 8, 0}, {"PAGATO", 'L', 1, 0}, {"NOTE", 'M', 10, 0}});
        // The table is opened exclusively, and the appends and field writes below go ahead without
        // taking a lock.
        auto& area = ws.open(path, {.alias = "CHECK", .shared = false});
        struct Row {
            const char* code;
            const char* name;  // UTF-8 here, Windows-1252 in the table
            double amount;
            int quantity;
            int year, month, day;
            bool paid;
            const char* notes;
        };
        // The codes are already ten characters wide, the width of CODICE. The amount 999999999.99
        // takes all 12 positions of IMPORTO with its 2 decimals.
        const Row rows[] = {
            {"         1", "Società Rossi & C.", 1234.5, 3, 2024, 2, 29, true, "Consegna al piano terra.\r\nCitofono però rotto."},
            {"         2", "Müller GmbH", -0.75, -12, 1999, 12, 31, false, ""},
            {"         3", "Caffè Nero", 999999999.99, 0, 0, 0, 0, false, "€ 5 di sconto"},
        };
        for (const Row& row : rows) {
            area.append();
            area.putField("CODICE", Value(row.code));
            area.putField("RAGSOC", Value(ansi(row.name)));
            area.putField("IMPORTO", Value(row.amount));
            area.putField("QTA", Value(row.quantity));
            // A zero year leaves DATA as it was after append, so the third row keeps an empty
            // date.
            if (row.year)
                area.putField("DATA", Value(*Date::fromYmd(row.year, row.month, row.day)));
            area.putField("PAGATO", Value(row.paid));
            area.putField("NOTE", Value(ansi(row.notes)));
        }
        // Moving to record 2 commits the record appended last, and the deletion flag then goes on
        // the second row.
        area.goTo(2);
        area.deleteRecord();
        ws.closeAll();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
