/*
 * Declares the appointment table's store and the page it returns, whose total counts every
 * appointment in the window regardless of take and skip.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "voicecalls/appointment.hpp"
#include "voicecalls/appointment_views.hpp"

namespace palvinor::sandbox {

struct AppointmentPage {
  std::vector<Appointment> appointments;
  std::int64_t total = 0;
};

class AppointmentStore {
 public:
  explicit AppointmentStore(Database& db);

  // Keeps the existing row when the id is already stored.
  void insertIfAbsent(const Appointment& appointment);
  std::optional<Appointment> find(const std::string& id);
  // The bot's appointments in the window, in the window's order; take -1 for all.
  AppointmentPage page(const std::string& chatbotId, const AppointmentWindow& window,
                       std::int64_t take, std::int64_t skip);
  void save(const Appointment& appointment);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
