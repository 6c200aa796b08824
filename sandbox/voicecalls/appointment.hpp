#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// The statuses an appointment may be set to.
inline constexpr std::string_view kAppointmentStatuses[] = {"booked", "confirmed", "canceled",
                                                            "completed"};

// A visit the voice agent booked with a caller.
struct Appointment {
  std::string id;
  std::string chatbotId;
  std::string customerName;
  std::string customerPhone;
  std::string scheduledAt;
  std::int64_t durationMinutes = 30;
  std::optional<std::string> serviceType;
  std::optional<std::string> customerAddress;
  // What the server made of the address; only for an address it normalised.
  std::optional<std::string> addressCanonical;
  std::optional<bool> addressVerified;
  // Degrees times a million, so they keep their precision in an integer column.
  std::optional<std::int64_t> addressLatMicro;
  std::optional<std::int64_t> addressLonMicro;
  std::string status = "booked";
  std::optional<std::string> notes;
  std::string createdAt;
};

nlohmann::json toJson(const Appointment& appointment);

}  // namespace palvinor::sandbox
