#include "credentials/secret_service_store.hpp"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace palvinor {
namespace {

// Items are matched by service and account only, whatever schema wrote them,
// so entries made with `secret-tool` are the same credential.
const SecretSchema kCredentialSchema = {
    "com.palvinor.desktop.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GHashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ItemListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

using ServicePtr = std::unique_ptr<SecretService, GObjectUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using AttributesPtr = std::unique_ptr<GHashTable, GHashTableUnref>;
using ValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

// Owns a GError for the duration of one call.
class ErrorSlot {
 public:
  GError** out() { return &error_; }
  ErrorPtr take() { return ErrorPtr(std::exchange(error_, nullptr)); }
  ~ErrorSlot() {
    if (error_) g_error_free(error_);
  }

 private:
  GError* error_ = nullptr;
};

std::string describe(const GError* error) {
  return error && error->message ? error->message : "unknown error";
}

StoreError storeErrorFrom(const GError* error) {
  if (error && error->domain == SECRET_ERROR) {
    if (error->code == SECRET_ERROR_NO_SUCH_OBJECT) return StoreError::noEntry();
    if (error->code == SECRET_ERROR_IS_LOCKED) return StoreError::noStorageAccess(describe(error));
  }
  // A dismissed unlock prompt.
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return StoreError::noStorageAccess(describe(error));
  }
  return StoreError::platformFailure(describe(error));
}

class SecretServiceEntry : public CredentialEntry {
 public:
  SecretServiceEntry(ServicePtr service, CredentialName name)
      : service_(std::move(service)), name_(std::move(name)) {}

  StoreStatus deleteCredential() override {
    auto items = findItems(SECRET_SEARCH_NONE);
    if (!items.ok()) return items.error();
    auto item = theOnlyItem(items.value().get());
    if (!item.ok()) return item.error();
    ErrorSlot error;
    if (!secret_item_delete_sync(item.value(), nullptr, error.out())) {
      return storeErrorFrom(error.take().get());
    }
    return storeSuccess();
  }

 protected:
  StoreOutcome<std::string> fetchSecret() override {
    auto items = findItems(SECRET_SEARCH_LOAD_SECRETS);
    if (!items.ok()) return items.error();
    auto item = theOnlyItem(items.value().get());
    if (!item.ok()) return item.error();
    ValuePtr value(secret_item_get_secret(item.value()));
    if (!value) return StoreError::noStorageAccess("the credential is locked");
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return std::string(bytes, length);
  }

  StoreStatus replaceSecret(std::string_view secret) override {
    auto items = findItems(SECRET_SEARCH_NONE);
    if (!items.ok()) return items.error();
    ValuePtr value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    ErrorSlot error;
    if (items.value()) {
      // Replace in place, in whichever collection the credential lives, so
      // there never are two of it.
      auto item = theOnlyItem(items.value().get());
      if (!item.ok()) return item.error();
      if (!secret_item_set_secret_sync(item.value(), value.get(), nullptr, error.out())) {
        return storeErrorFrom(error.take().get());
      }
      return storeSuccess();
    }
    auto attributes = attributeTable();
    if (!secret_service_store_sync(service_.get(), &kCredentialSchema, attributes.get(),
                                   SECRET_COLLECTION_DEFAULT, name_.label.c_str(), value.get(),
                                   nullptr, error.out())) {
      return storeErrorFrom(error.take().get());
    }
    return storeSuccess();
  }

 private:
  AttributesPtr attributeTable() const {
    AttributesPtr table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"),
                        const_cast<char*>(name_.service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"),
                        const_cast<char*>(name_.account.c_str()));
    return table;
  }

  // Every matching item, unlocked where the keyring allows it. An empty list
  // is a null pointer.
  StoreOutcome<ItemListPtr> findItems(SecretSearchFlags extra) const {
    auto attributes = attributeTable();
    ErrorSlot error;
    const auto flags =
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | extra);
    GList* items = secret_service_search_sync(service_.get(), &kCredentialSchema, attributes.get(),
                                              flags, nullptr, error.out());
    if (auto failure = error.take()) {
      g_list_free_full(items, g_object_unref);
      return storeErrorFrom(failure.get());
    }
    return ItemListPtr(items);
  }

  static StoreOutcome<SecretItem*> theOnlyItem(GList* items) {
    if (!items) return StoreError::noEntry();
    if (items->next) {
      std::vector<std::string> paths;
      for (GList* node = items; node; node = node->next) {
        paths.emplace_back(g_dbus_proxy_get_object_path(G_DBUS_PROXY(node->data)));
      }
      return StoreError::ambiguous(paths);
    }
    return static_cast<SecretItem*>(items->data);
  }

  ServicePtr service_;
  CredentialName name_;
};

}  // namespace

SecretServiceStore::SecretServiceStore() {
  // GLib 2.74 can deadlock when two threads initialise related types at once.
  // Seen at start-up: a worker's first keyring lookup class-initialises
  // SecretService, which waits for GDBusConnection's registration, while the
  // main thread registers the application on the session bus and, inside
  // that registration, waits for the class-initialisation lock the worker
  // holds. With the keyring's types (and the D-Bus ones under them) readied
  // here, on the thread that makes the store, a worker registers none.
  g_type_ensure(G_TYPE_DBUS_CONNECTION);
  for (GType type : {SECRET_TYPE_SERVICE, SECRET_TYPE_COLLECTION, SECRET_TYPE_ITEM}) {
    g_type_class_unref(g_type_class_ref(type));
  }
}

StoreOutcome<std::unique_ptr<CredentialEntry>> SecretServiceStore::openEntry(
    const CredentialName& name) {
  ErrorSlot error;
  ServicePtr service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!service) return StoreError::noStorageAccess(describe(error.take().get()));
  return std::unique_ptr<CredentialEntry>(
      std::make_unique<SecretServiceEntry>(std::move(service), name));
}

}  // namespace palvinor
