/*
 * Turns a JSON edit body into AppointmentChanges and applies them to a copy of a stored
 * appointment. ChangeReader checks one field per call and collects every problem instead of
 * stopping at the first. Only its finish step reports them, together with any unknown properties,
 * as a single 400. readAppointmentChanges therefore runs every field reader before finish.
 * withChanges overwrites just the fields that are present, and resets the server's address data
 * when the address text actually changes.
 */
#include "voicecalls/appointment_changes.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "core/iso_time.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

class ChangeReader {
 public:
  explicit ChangeReader(const json& body) : body_(body) {}

  // An absent field yields nothing and records no problem. A present non-string records a problem
  // and also yields nothing, so callers cannot tell the two apart; finish is what makes the
  // request fail.
  std::optional<std::string> text(const std::string& field) {
    const auto* value = find(field);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) {
      problems_.push_back(field + " must be a string");
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  // There are three outcomes: outer nothing when the field is absent or mistyped, an empty inner
  // value for an explicit null (clear the field), or the string.
  std::optional<std::optional<std::string>> nullableText(const std::string& field) {
    const auto* value = find(field);
    if (value == nullptr) return std::nullopt;
    if (value->is_null()) return std::optional<std::string>();
    if (!value->is_string()) {
      problems_.push_back(field + " must be a string or null");
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  // Returns the time as toIsoUtc prints it, not as it was sent. Stored scheduled_at values
  // therefore share one text form, which matters because the store's window filter compares them
  // as text.
  std::optional<std::string> isoTime(const std::string& field) {
    auto value = text(field);
    if (!value) return std::nullopt;
    const auto time = parseIsoUtc(*value);
    if (!time) {
      problems_.push_back(field + " must be a valid ISO 8601 date string");
      return std::nullopt;
    }
    return toIsoUtc(*time);
  }

  std::optional<std::int64_t> minutes(const std::string& field) {
    const auto* value = find(field);
    if (value == nullptr) return std::nullopt;
    // Only JSON integers pass; 30.0 and "30" are both rejected.
    if (!value->is_number_integer()) {
      problems_.push_back(field + " must be an integer number");
      return std::nullopt;
    }
    const auto number = value->get<std::int64_t>();
    // There is no upper bound: 4 fails, while 5 and 100000 pass.
    if (number < kMinAppointmentMinutes) {
      problems_.push_back(field + " must not be less than " +
                          std::to_string(kMinAppointmentMinutes));
      return std::nullopt;
    }
    return number;
  }

  std::optional<std::string> status(const std::string& field) {
    auto value = text(field);
    if (!value) return std::nullopt;
    // The match against the four statuses is exact and case-sensitive, so "Booked" fails.
    if (std::ranges::find(kAppointmentStatuses, *value) == std::end(kAppointmentStatuses)) {
      problems_.push_back(field +
                          " must be one of the following values: booked, confirmed, canceled, "
                          "completed");
      return std::nullopt;
    }
    return value;
  }

  void finish(const std::set<std::string>& known) {
    for (const auto& [field, value] : body_.items()) {
      if (!known.contains(field)) problems_.push_back("property " + field + " should not exist");
    }
    if (!problems_.empty()) fail(400, std::move(problems_));
  }

 private:
  const json* find(const std::string& field) const {
    const auto it = body_.find(field);
    return it == body_.end() ? nullptr : &*it;
  }

  // A reference into the caller's body, so the reader must not outlive it.
  const json& body_;
  std::vector<std::string> problems_;
};

}  // namespace

AppointmentChanges readAppointmentChanges(const json& body) {
  ChangeReader reader(body);
  AppointmentChanges changes{
      .customerName = reader.text("customerName"),
      .customerPhone = reader.text("customerPhone"),
      .customerAddress = reader.nullableText("customerAddress"),
      .scheduledAt = reader.isoTime("scheduledAt"),
      .durationMinutes = reader.minutes("durationMinutes"),
      .serviceType = reader.nullableText("serviceType"),
      .status = reader.status("status"),
      .notes = reader.nullableText("notes"),
  };
  reader.finish({"customerName", "customerPhone", "customerAddress", "scheduledAt",
                 "durationMinutes", "serviceType", "status", "notes"});
  // This check runs after finish, so a body holding only unknown keys gets the unknown-property
  // messages; only an empty body gets this message. A body that repeats the current values still
  // passes.
  if (body.empty()) fail(400, "No changes to save");
  return changes;
}

Appointment withChanges(Appointment appointment, const AppointmentChanges& changes) {
  if (changes.customerName) appointment.customerName = *changes.customerName;
  if (changes.customerPhone) appointment.customerPhone = *changes.customerPhone;
  // Because the new address is compared with the current one, resending the same text keeps its
  // canonical form and coordinates, and sending null for an appointment without an address changes
  // nothing.
  if (changes.customerAddress && *changes.customerAddress != appointment.customerAddress) {
    appointment.customerAddress = *changes.customerAddress;
    appointment.addressCanonical.reset();
    appointment.addressLatMicro.reset();
    appointment.addressLonMicro.reset();
    appointment.addressVerified =
        appointment.customerAddress ? std::optional<bool>(false) : std::nullopt;
  }
  if (changes.scheduledAt) appointment.scheduledAt = *changes.scheduledAt;
  if (changes.durationMinutes) appointment.durationMinutes = *changes.durationMinutes;
  if (changes.serviceType) appointment.serviceType = *changes.serviceType;
  if (changes.status) appointment.status = *changes.status;
  if (changes.notes) appointment.notes = *changes.notes;
  return appointment;
}

}  // namespace palvinor::sandbox
