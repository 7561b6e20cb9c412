// SPDX-License-Identifier: MIT
// The main window's pull-down menu and button bar, as tables of texts, messages and actions.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace bora::app {

// Everything the menu and the button bar can start. A module makes its items usable by
// registering a function for its action (see action_registry.h).
enum class MenuAction {
    None, // separators
    Suppliers,
    Customers,
    Agents,
    Products,
    Services,
    SupplierOrders,
    SupplierDeliveryNotes,
    SupplierInvoices,
    CustomerOrders,
    CustomerDeliveryNotes,
    CustomerInvoices,
    CreditNotes,
    JournalEntries,
    Carriers,
    Parameters,
    JournalPrint,
    ArchiveMaintenance,
    PrinterSetup,
    Backup,
    Restore,
    About,
};

// One row of a pull-down; a row with an empty text is a separator line. Texts are Windows-1252.
struct MenuItem {
    std::string_view text;
    std::string_view message;   // shown in the message bar while the item is highlighted
    MenuAction action = MenuAction::None;
    bool levelOneOnly = false;  // enabled only while ACS_LEVEL is 1
};

struct MenuPulldown {
    std::string_view title;
    std::span<const MenuItem> items;
};

// One button of the button bar; gap sets it off from the previous button as a new group.
struct BarButton {
    std::string_view bitmap;  // resource name under ":/bitmaps/"
    std::string_view caption; // drawn under the bitmap
    std::string_view tooltip;
    bool gap = false;
    MenuAction action = MenuAction::None;
};

std::span<const MenuPulldown> mainMenu();
std::span<const BarButton> buttonBar();

} // namespace bora::app
