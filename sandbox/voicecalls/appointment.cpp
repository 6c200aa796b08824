/*
 * Turns an appointment into its JSON reply. Optional text fields are always present, null when
 * unset; the address details are added only when known, and coordinates stored as millionths of a
 * degree become decimal degrees.
 */
#include "voicecalls/appointment.hpp"

namespace palvinor::sandbox {
namespace {

nlohmann::json appointmentOrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json toJson(const Appointment& appointment) {
  nlohmann::json json = {{"id", appointment.id},
                         {"chatbotId", appointment.chatbotId},
                         {"customerName", appointment.customerName},
                         {"customerPhone", appointment.customerPhone},
                         {"scheduledAt", appointment.scheduledAt},
                         {"durationMinutes", appointment.durationMinutes},
                         {"serviceType", appointmentOrNull(appointment.serviceType)},
                         {"customerAddress", appointmentOrNull(appointment.customerAddress)},
                         {"status", appointment.status},
                         {"notes", appointmentOrNull(appointment.notes)},
                         {"createdAt", appointment.createdAt}};
  if (appointment.addressCanonical) json["addressCanonical"] = *appointment.addressCanonical;
  if (appointment.addressVerified) json["addressVerified"] = *appointment.addressVerified;
  // Coordinates appear only as a pair; 52520008 becomes 52.520008.
  if (appointment.addressLatMicro && appointment.addressLonMicro) {
    json["addressLat"] = static_cast<double>(*appointment.addressLatMicro) / 1e6;
    json["addressLon"] = static_cast<double>(*appointment.addressLonMicro) / 1e6;
  }
  return json;
}

}  // namespace palvinor::sandbox
