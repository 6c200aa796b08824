#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "voicecalls/appointment.hpp"

namespace palvinor::sandbox {

// What an edit of an appointment sends: only the fields that changed. For the fields that
// may be cleared, an inner nothing is the null that clears them.
struct AppointmentChanges {
  std::optional<std::string> customerName;
  std::optional<std::string> customerPhone;
  std::optional<std::optional<std::string>> customerAddress;
  std::optional<std::string> scheduledAt;
  std::optional<std::int64_t> durationMinutes;
  std::optional<std::optional<std::string>> serviceType;
  std::optional<std::string> status;
  std::optional<std::optional<std::string>> notes;
};

inline constexpr std::int64_t kMinAppointmentMinutes = 5;

// Reads an update body; 400 listing every failed rule (an unknown field, a wrong type, a
// status outside the four, a duration under five minutes, a time that is not ISO 8601 UTC)
// or, for a body that changes nothing, "No changes to save".
AppointmentChanges readAppointmentChanges(const nlohmann::json& body);

// The appointment after the changes. A new or cleared address drops what the server had
// made of the old one (canonical form, coordinates): they would point somewhere else, and
// the new text is not confirmed.
Appointment withChanges(Appointment appointment, const AppointmentChanges& changes);

}  // namespace palvinor::sandbox
