#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "voicecalls/appointment.hpp"

namespace palvinor::sandbox {

// A cell a spreadsheet would not run: text that begins with =, +, - or @ gets a leading
// apostrophe, since callers' names and notes are whatever a caller said.
std::string inertCell(std::string_view text);

// The export of a view: a header row and one row per appointment, CRLF line ends.
std::string appointmentsCsv(const std::vector<Appointment>& appointments);

}  // namespace palvinor::sandbox
