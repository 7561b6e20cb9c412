# SPDX-License-Identifier: MIT
# Reads a table written by our engine with Debian's python3-dbf and compares every value.
# usage: python_check.py <python_check_writer> <scratch folder>
import datetime
import os
import shutil
import subprocess
import sys

import dbf

writer, folder = sys.argv[1], sys.argv[2]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
subprocess.run([writer, folder], check=True, timeout=60)

# python3-dbf looks for the FoxPro memo under the extension .fpt; ours is FPT named .DBT.
shutil.copy(os.path.join(folder, "CHECK.DBF"), os.path.join(folder, "check.dbf"))
shutil.copy(os.path.join(folder, "CHECK.DBT"), os.path.join(folder, "check.fpt"))

expected = [
    ("         1", "Società Rossi & C.", 1234.5, 3, datetime.date(2024, 2, 29), True,
     "Consegna al piano terra.\r\nCitofono però rotto.", False),
    ("         2", "Müller GmbH", -0.75, -12, datetime.date(1999, 12, 31), False, "", True),
    ("         3", "Caffè Nero", 999999999.99, 0, None, False, "€ 5 di sconto", False),
]

table = dbf.Table(os.path.join(folder, "check.dbf"))
table.open(dbf.READ_ONLY)
failures = []
if table.codepage.name != "cp1252":
    failures.append("code page %r" % (table.codepage,))
if table.field_names != ["codice", "ragsoc", "importo", "qta", "data", "pagato", "note"]:
    failures.append("fields %r" % (table.field_names,))
if len(table) != len(expected):
    failures.append("record count %d" % len(table))
for record, want in zip(table, expected):
    code, name, amount, quantity, date, paid, notes, deleted = want
    got = (record.codice, record.ragsoc.rstrip(), float(record.importo), int(record.qta),
           record.data, bool(record.pagato), record.note, dbf.is_deleted(record))
    if got != (code, name, amount, quantity, date, paid, notes, deleted):
        failures.append("record %d: got %r, expected %r" % (dbf.recno(record) + 1, got, want))
table.close()

for failure in failures:
    print("MISMATCH", failure)
sys.exit(1 if failures else 0)
