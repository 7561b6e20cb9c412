// SPDX-License-Identifier: MIT
// The record behind the test dialog TESTEDIT and the editor that binds it, as a module would.
#pragma once

#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/dialog/lookup_field.h"
#include "core/date.h"

#include <string>

namespace bora::app::testing {

struct Record {
    std::string nom = std::string(30, ' ');
    bora::Date dat;
    double imp = 0;
    std::string cfi = std::string(16, ' ');
    std::string prv = std::string(2, ' ');
    std::string ora = std::string(5, ' ');
    std::string pag = std::string(20, ' ');
    bool sos = false;
    std::string mot = std::string(20, ' ');
    std::string cli = std::string(10, ' ');
    int tip = 1;
    std::string note;
    double sco = 0;
};

// Binds every control of TESTEDIT to rec. The name and the reason (enabled only when suspended)
// must not be empty; the discount may not exceed 50; the list button of the customer puts
// "ROSSI" in it; a complete province fills the name when it is empty.
inline void bindTestEditor(kit::Dialog& d, Record& rec)
{
    auto notEmpty = [](kit::Control& c) { return !c.value().isEmpty(); };
    bindField(d, 101, kit::bindTo(rec.nom), {.cVarName = "nom", .valid = notEmpty});
    bindField(d, 102, kit::bindTo(rec.dat), {.cVarName = "dat"});
    bindField(d, 103, kit::bindTo(rec.imp), {.picture = "@ZE 99,999,999.99", .cVarName = "imp"});
    bindField(d, 104, kit::bindTo(rec.cfi), {.picture = "@! AAAAAA99A99A999A", .cVarName = "cfi"});
    bindField(d, 105, kit::bindTo(rec.prv), {.picture = "@! AA", .cVarName = "prv",
                                             .change = [&d, &rec](kit::Control&) {
                                                 if (rec.prv.find(' ') == std::string::npos &&
                                                     rec.nom.find_first_not_of(' ') == std::string::npos)
                                                     rec.nom = "Cliente di " + rec.prv;
                                                 REFRESHALL(d);
                                             }});
    bindField(d, 106, kit::bindTo(rec.ora), {.picture = "99:99", .cVarName = "ora"});
    bindField(d, 107, kit::bindTo(rec.pag), {.cVarName = "pag"});
    bindField(d, 108, kit::bindTo(rec.sos), {.cVarName = "sos"});
    bindField(d, 109, kit::bindTo(rec.mot), {.cVarName = "mot", .valid = notEmpty, .when = [&rec] { return rec.sos; }});
    kit::Control& cli = bindField(d, 110, kit::bindTo(rec.cli), {.cVarName = "cli"});
    kit::Control& list = d.define(111);
    list.onClick = [&cli](kit::Control&) {
        cli.setValue(std::string("ROSSI     "));
        cli.onChange(cli);
    };
    makeLookupField(cli, list);
    bindField(d, 112, kit::bindTo(rec.tip), {.cVarName = "tip"});
    bindField(d, 113, kit::bindTo(rec.note), {.cVarName = "not"});
    bindField(d, 114, kit::bindTo(rec.sco), {.picture = "@Z 99%", .cVarName = "sco",
                                             .valid = [&rec](kit::Control&) { return rec.sco <= 50; }});
}

} // namespace bora::app::testing
