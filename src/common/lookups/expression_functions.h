// SPDX-License-Identifier: MIT
// The lookups that condition texts call, made known to the expression engine.
#pragma once

namespace bora::common {

// Registers INDETT, HALISTCLI, HALISTFOR, CLIEORDC and TIPOMAGA with the expression engine's
// function registry, so that view conditions written as text can call them. Called once at
// start-up; calling it again changes nothing.
void registerLookupFunctions();

} // namespace bora::common
