// SPDX-License-Identifier: MIT
#include "app/menu_table.h"

namespace bora::app {
namespace {

using A = MenuAction;
// A default item has empty text and no action, which is the separator form.
constexpr MenuItem kSeparator{};

// Only "Parametri..." in this pull-down is limited to level one.
constexpr MenuItem kEditItems[] = {
    {"Fornitori...", "Gestione fornitori", A::Suppliers},
    {"Clienti...", "Gestione clienti", A::Customers},
    {"Agenti...", "Gestione agenti", A::Agents},
    kSeparator,
    {"Magazzino...", "Gestione magazzino", A::Products},
    {"Servizi...", "Gestione servizi", A::Services},
    kSeparator,
    {"Ordini fornitori...", "Gestione ordini fornitori", A::SupplierOrders},
    {"DDT fornitori...", "Gestione DDT fornitori", A::SupplierDeliveryNotes},
    {"Fatture fornitori...", "Gestione fatture fornitori", A::SupplierInvoices},
    kSeparator,
    {"Ordini clienti...", "Gestione ordini clienti", A::CustomerOrders},
    {"DDT clienti...", "Gestione DDT clienti", A::CustomerDeliveryNotes},
    {"Fatture clienti...", "Gestione fatture clienti", A::CustomerInvoices},
    {"Note di credito...", "Gestione note di credito", A::CreditNotes},
    kSeparator,
    {"Primanota varie...", "Gestione primanota varie", A::JournalEntries},
    kSeparator,
    {"Vettori...", "Gestione vettori", A::Carriers},
    kSeparator,
    {"Parametri...", "Imposta parametri", A::Parameters, true},
};

constexpr MenuItem kViewItems[] = {
    {"Stampa primanota...", "Stampa primanota", A::JournalPrint, true},
};

// "Ripristino dati..." is limited to level one; "Salvataggio dati..." is not.
constexpr MenuItem kServiceItems[] = {
    {"Manutenzione archivi", "Compatta gli archivi e ricostruisce gli indici", A::ArchiveMaintenance},
    kSeparator,
    {"Imposta stampante...", "Seleziona la stampante", A::PrinterSetup},
    kSeparator,
    {"Salvataggio dati...", "Salva tutti gli archivi", A::Backup},
    {"Ripristino dati...", "Ricarica tutti gli archivi", A::Restore, true},
};

constexpr MenuItem kHelpItems[] = {
    {"Informazioni", "Visualizza informazioni sul programma", A::About},
};

// The array order is the order of the titles on the menu bar; each pull-down views a static item
// array, so the spans stay valid for the whole program.
constexpr MenuPulldown kMenu[] = {
    {"Modifica", kEditItems},
    {"Visualizza", kViewItems},
    {"Servizio", kServiceItems},
    {"?", kHelpItems},
};

// gap starts a new group at Products, SupplierOrders, CustomerOrders, JournalEntries and
// JournalPrint; Carriers, Parameters, the service items and About have no button, and the two
// "Primanota" captions differ only by tooltip.
constexpr BarButton kButtons[] = {
    {"FORNITORI", "Fornitori", "Gestione fornitori", false, A::Suppliers},
    {"CLIENTI", "Clienti", "Gestione clienti", false, A::Customers},
    {"AGENTI", "Agenti", "Gestione agenti", false, A::Agents},
    {"MAGAZZINO", "Magazzino", "Gestione magazzino", true, A::Products},
    {"SERVIZI", "Servizi", "Gestione servizi", false, A::Services},
    {"ORDIFOR", "Ordini F", "Gestione ordini fornitori", true, A::SupplierOrders},
    {"DDTFOR", "DDT F", "Gestione DDT fornitori", false, A::SupplierDeliveryNotes},
    {"FATTFOR", "Fatture F", "Gestione fatture fornitori", false, A::SupplierInvoices},
    {"ORDICLI", "Ordini C", "Gestione ordini clienti", true, A::CustomerOrders},
    {"DDTCLI", "DDT C", "Gestione DDT clienti", false, A::CustomerDeliveryNotes},
    {"FATTCLI", "Fatture C", "Gestione fatture clienti", false, A::CustomerInvoices},
    {"NOTECLI", "Note cred.", "Gestione note di credito", false, A::CreditNotes},
    {"PRIMANOTA", "Primanota", "Gestione primanota varie", true, A::JournalEntries},
    {"STAMPAPRI", "Primanota", "Stampa primanota", true, A::JournalPrint},
};

} // namespace

// A span over constant static data: always the same four pull-downs.
std::span<const MenuPulldown> mainMenu()
{
    return kMenu;
}

// A span over constant static data: always the same fourteen buttons.
std::span<const BarButton> buttonBar()
{
    return kButtons;
}

} // namespace bora::app
