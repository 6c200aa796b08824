/*
 * Persists appointments in the voice_appointments table, creating the table and its index when the
 * store is built. Rows come back through appointmentFrom by column position, and optional fields
 * go in as SQL NULL. page counts and lists a bot's window under one database lock.
 */
#include "voicecalls/appointment_store.hpp"

namespace palvinor::sandbox {
namespace {

// The (chatbot_id, scheduled_at) index matches page's filter and sort.
constexpr const char* kAppointmentSchema = R"sql(
CREATE TABLE IF NOT EXISTS voice_appointments (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  customer_name TEXT NOT NULL,
  customer_phone TEXT NOT NULL,
  scheduled_at TEXT NOT NULL,
  duration_minutes INTEGER NOT NULL,
  service_type TEXT,
  customer_address TEXT,
  address_canonical TEXT,
  address_verified INTEGER,
  address_lat_micro INTEGER,
  address_lon_micro INTEGER,
  status TEXT NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS voice_appointments_bot ON voice_appointments (chatbot_id, scheduled_at);
)sql";

// appointmentFrom reads columns 0 to 14 in exactly this order, so a column added here must be
// added there at the same position.
constexpr const char* kAppointmentColumns =
    "id, chatbot_id, customer_name, customer_phone, scheduled_at, duration_minutes, "
    "service_type, customer_address, address_canonical, address_verified, address_lat_micro, "
    "address_lon_micro, status, notes, created_at";

std::optional<std::int64_t> appointmentInteger(const Row& row, int column) {
  // Checked first so that a NULL column becomes nothing rather than 0.
  if (row.isNull(column)) return std::nullopt;
  return row.integer(column);
}

Appointment appointmentFrom(const Row& row) {
  Appointment appointment;
  appointment.id = row.text(0);
  appointment.chatbotId = row.text(1);
  appointment.customerName = row.text(2);
  appointment.customerPhone = row.text(3);
  appointment.scheduledAt = row.text(4);
  appointment.durationMinutes = row.integer(5);
  appointment.serviceType = row.optionalText(6);
  appointment.customerAddress = row.optionalText(7);
  appointment.addressCanonical = row.optionalText(8);
  // Stored as an integer; any nonzero value reads back as true.
  if (const auto verified = appointmentInteger(row, 9))
    appointment.addressVerified = *verified != 0;
  appointment.addressLatMicro = appointmentInteger(row, 10);
  appointment.addressLonMicro = appointmentInteger(row, 11);
  appointment.status = row.text(12);
  appointment.notes = row.optionalText(13);
  appointment.createdAt = row.text(14);
  return appointment;
}

SqlParam appointmentNullable(const std::optional<std::int64_t>& value) {
  return value ? SqlParam(*value) : SqlParam(nullptr);
}

SqlParam appointmentNullable(const std::optional<bool>& value) {
  return value ? SqlParam(*value) : SqlParam(nullptr);
}

}  // namespace

AppointmentStore::AppointmentStore(Database& db) : db_(db) { db_.runScript(kAppointmentSchema); }

void AppointmentStore::insertIfAbsent(const Appointment& a) {
  // With OR IGNORE, an id that is already present keeps its old row and raises no error, so
  // running the seed again leaves edited rows alone.
  db_.execute(
      "INSERT OR IGNORE INTO voice_appointments (id, chatbot_id, customer_name, customer_phone, "
      "scheduled_at, duration_minutes, service_type, customer_address, address_canonical, "
      "address_verified, address_lat_micro, address_lon_micro, status, notes, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {a.id, a.chatbotId, a.customerName, a.customerPhone, a.scheduledAt, a.durationMinutes,
       a.serviceType, a.customerAddress, a.addressCanonical, appointmentNullable(a.addressVerified),
       appointmentNullable(a.addressLatMicro), appointmentNullable(a.addressLonMicro), a.status,
       a.notes, a.createdAt});
}

std::optional<Appointment> AppointmentStore::find(const std::string& id) {
  std::optional<Appointment> found;
  // id is the primary key, so the callback runs at most once.
  db_.query(std::string("SELECT ") + kAppointmentColumns + " FROM voice_appointments WHERE id = ?",
            {id}, [&](const Row& row) { found = appointmentFrom(row); });
  return found;
}

AppointmentPage AppointmentStore::page(const std::string& chatbotId,
                                       const AppointmentWindow& window, std::int64_t take,
                                       std::int64_t skip) {
  // Open bounds become the extremes of the ISO text, so one statement serves every view.
  const std::string from = window.from.value_or("");
  // In ASCII, "~" sorts after every digit and letter and "" sorts before everything, so an open
  // bound excludes no ISO timestamp.
  const std::string until = window.until.value_or("~");
  const std::string where =
      " FROM voice_appointments WHERE chatbot_id = ? AND scheduled_at >= ? "
      "AND scheduled_at < ?";
  // Held across both the count and the list, so that no write taken under the same lock lands
  // between them and makes total disagree with the page.
  const auto lock = db_.lock();
  AppointmentPage page;
  page.total = db_.queryInteger("SELECT COUNT(*)" + where, {chatbotId, from, until}).value_or(0);
  // id breaks ties between equal times, so rows keep one order from page to page and skip neither
  // repeats nor drops them.
  const std::string order = window.ascending ? " ORDER BY scheduled_at ASC, id ASC"
                                             : " ORDER BY scheduled_at DESC, id DESC";
  // SQLite treats a negative LIMIT as no limit, which is how take -1 returns everything.
  db_.query(std::string("SELECT ") + kAppointmentColumns + where + order + " LIMIT ? OFFSET ?",
            {chatbotId, from, until, take, skip},
            [&](const Row& row) { page.appointments.push_back(appointmentFrom(row)); });
  return page;
}

void AppointmentStore::save(const Appointment& a) {
  // id, chatbot_id and created_at are never changed; an id with no row affects no row.
  db_.execute(
      "UPDATE voice_appointments SET customer_name = ?, customer_phone = ?, scheduled_at = ?, "
      "duration_minutes = ?, service_type = ?, customer_address = ?, address_canonical = ?, "
      "address_verified = ?, address_lat_micro = ?, address_lon_micro = ?, status = ?, notes = ? "
      "WHERE id = ?",
      {a.customerName, a.customerPhone, a.scheduledAt, a.durationMinutes, a.serviceType,
       a.customerAddress, a.addressCanonical, appointmentNullable(a.addressVerified),
       appointmentNullable(a.addressLatMicro), appointmentNullable(a.addressLonMicro), a.status,
       a.notes, a.id});
}

}  // namespace palvinor::sandbox
