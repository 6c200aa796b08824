#pragma once

#include "core/clock.hpp"
#include "knowledge/document_library.hpp"

namespace palvinor::sandbox {

// Uploaded files of the first demo bot in every training state — some still training
// for a few seconds after start-up, one failed, one kept untrained — and enough of them
// for the documents table to page.
void seedDemoDocuments(DocumentLibrary& library, TimePoint now);

}  // namespace palvinor::sandbox
