#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "drive/drive_connections.hpp"
#include "knowledge/document_library.hpp"

namespace palvinor::sandbox {

class Router;

struct DriveDependencies {
  DriveConnections& connections;
  ConsentStates& consents;
  DocumentLibrary& documents;
  ChatbotServices chatbots;
  Clock clock;
};

// Google Drive import, with Google's side played locally. The answers are bare JSON.
//   GET    /google-drive/status      {connected, email?} of the caller
//   GET    /google-drive/auth-url    {url} of the consent page (the bot visible, knowledge add)
//   GET    /google-drive/consent     the consent page for a live state (no token: the state is)
//   POST   /google-drive/consent     the page's answer: links the state's user, or not
//   DELETE /google-drive/disconnect  unlinks the caller's Drive
//   GET    /google-drive/files       {files, nextPageToken?}: a folder, or a search over it all
//   POST   /google-drive/import      {imported, failed, results}: documents of the bot's
//                                    knowledge, trained like uploads
void addDriveRoutes(Router& router, const DriveDependencies& deps);

}  // namespace palvinor::sandbox
