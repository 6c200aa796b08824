/*
 * Builds the CSV export of appointments: a header row, then one csvRecord per appointment, with
 * every data cell passed through inertCell first.
 */
#include "voicecalls/appointment_csv.hpp"

#include "shared/csv.hpp"

namespace palvinor::sandbox {

std::string inertCell(std::string_view text) {
  // Only the first character counts: "-5" becomes "'-5", while "a=b" and an empty cell stay as
  // they are.
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
    return "'" + std::string(text);
  }
  return std::string(text);
}

std::string appointmentsCsv(const std::vector<Appointment>& appointments) {
  std::string csv = csvRecord({"Scheduled at", "Duration (min)", "Customer name", "Phone",
                               "Service type", "Address", "Address verified", "Status", "Notes"});
  for (const auto& a : appointments) {
    // The server's canonical form wins over the spoken text when there is one.
    const auto address = a.addressCanonical ? a.addressCanonical : a.customerAddress;
    // An unknown verification state leaves the cell empty rather than saying no.
    const std::string verified =
        a.addressVerified ? (*a.addressVerified ? "yes" : "no") : std::string();
    const std::vector<std::string> cells = {a.scheduledAt,
                                            std::to_string(a.durationMinutes),
                                            a.customerName,
                                            a.customerPhone,
                                            a.serviceType.value_or(""),
                                            address.value_or(""),
                                            verified,
                                            a.status,
                                            a.notes.value_or("")};
    std::vector<std::string> inert;
    inert.reserve(cells.size());
    for (const auto& cell : cells) inert.push_back(inertCell(cell));
    csv += csvRecord(inert);
  }
  return csv;
}

}  // namespace palvinor::sandbox
