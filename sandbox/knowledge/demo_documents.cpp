/*
 * Seeds the first demo bot's uploaded files through DocumentLibrary::add. A local helper makes
 * each upload: it numbers the id and extracts the file's text. Upload times are spread back from
 * `now`, so the files end up in different training states, and the 34 generated product sheets
 * make the list long enough to page.
 */
#include "knowledge/demo_documents.hpp"

#include <string>

#include "core/ids.hpp"
#include "knowledge/simple_pdf.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;
using std::chrono::seconds;

// Far from the other seeded knowledge ids of the same area.
constexpr std::uint32_t kFirstDemoDocument = 300;
constexpr int kProductSheets = 34;

struct DemoFile {
  std::string fileName;
  std::string mimeType;
  std::string content;
};

// Product sheets keep to their own words, so they do not outrank the policy passages
// that the demo conversations cite.
std::string productSheet(int n) {
  // The values grow with n. Sheet 1 gives model 110, 315 grams, 9 h and coral; sheet 2 gives model
  // 120, 330 grams, 10 h and moss.
  const auto model = std::to_string(100 + n * 10);
  return "# Acme Pulse " + model + "\n\nThe Pulse " + model + " speaker weighs " +
         std::to_string(300 + n * 15) + " grams and plays for " + std::to_string(8 + n % 12) +
         " h on one charge.\n\nColours: graphite, sand and " +
         (n % 2 == 0 ? std::string("moss") : std::string("coral")) + ".\n";
}

}  // namespace

void seedDemoDocuments(DocumentLibrary& library, TimePoint now) {
  const std::string chatbot = kAcmeSupportChatbotId;
  std::uint32_t n = kFirstDemoDocument;
  const auto add = [&](const DemoFile& file, TimePoint uploadedAt, bool notTrained = false,
                       std::string failure = {}) {
    // The pre-increment makes the first id 301. demo_knowledge numbers this area from 1, 101 and
    // 201.
    DocumentUpload upload{stableId(seed_area::kKnowledge, ++n),
                          chatbot,
                          file.fileName,
                          file.mimeType,
                          file.content,
                          extractText(file.mimeType, file.content),
                          uploadedAt,
                          notTrained,
                          std::move(failure)};
    library.add(upload);
  };

  add({"Store-Locations.csv", "text/csv",
       "City,Street,Opens\nBoston,12 Harbor Way,9 am\nDenver,40 Larimer Street,10 am\n"
       "Toronto,7 King Street West,9 am\n"},
      now - days(20));
  add({"Gift-Wrapping.md", "text/markdown",
       "# Gift wrapping\n\nAcme wraps any gadget in recycled paper with a handwritten card for "
       "$4.\n\nChoose Gift wrap at checkout and type the message for the card.\n"},
      now - days(16));
  // Names carry two digits (Product-Sheet-01.md to Product-Sheet-34.md), so they sort numerically.
  // The sheets are uploaded from 59 down to 26 days ago.
  for (int sheet = 1; sheet <= kProductSheets; ++sheet) {
    add({"Product-Sheet-" + std::string(sheet < 10 ? "0" : "") + std::to_string(sheet) + ".md",
         "text/markdown", productSheet(sheet)},
        now - days(60 - sheet));
  }
  // The failure message passed here is stored in place of any extraction error for these
  // placeholder bytes, and it makes the file FAILED.
  add({"Supplier-Contract.pdf", "application/pdf", "%PDF-1.7 encrypted"}, now - days(6), false,
      "Could not read the file: it is password-protected.");
  // notTrained stores this file as NOT_TRAINED, even though its text can be extracted.
  add({"Catalogue-2019.pdf", "application/pdf",
       simplePdf({"Acme catalogue 2019", "The Pulse 90 speaker and the Echo dock, both retired."})},
      now - days(300), true);
  add({"Care-Guide.pdf", "application/pdf",
       simplePdf({"Caring for your Acme speaker",
                  "Wipe the grille with a dry microfibre cloth once a month.",
                  "Keep the speaker out of direct sunlight when it charges."})},
      now - days(9));
  // Still training when the sandbox has just started: the view shows them move to indexed.
  add({"Holiday-Opening.txt", "text/plain",
       "Acme stores open from 10 am to 4 pm on public holidays and stay closed on "
       "New Year's Day.\n"},
      now);
  // Uploaded two seconds before start-up, so it is still inside its training time, like the file
  // above.
  add({"Press-Kit.md", "text/markdown",
       "# Press kit\n\nLogos, product photos and the founders' biography for journalists.\n"},
      now - seconds(2));
}

}  // namespace palvinor::sandbox
