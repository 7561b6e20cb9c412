// SPDX-License-Identifier: MIT
// A data folder of orders for the benchmarks: the order and row tables with their index files,
// made in the current folder.
#pragma once

namespace bora::bench {

// orders orders over ten years (numbered within each year, dates never decreasing), each with
// rowsPerOrder rows; the rows of one order lie `orders` records apart in the row table, as they do
// when orders grow over time. Rates 22% on the header, 10% or 0 on the rows. Order n is of
// "CLIENTE <n % customers>"; row r names "PRODOTTO <r % 1000>".
void buildOrderFolder(long orders, int rowsPerOrder, long customers = 500);

} // namespace bora::bench
