/*
 * Builds a one-page PDF by hand from five numbered objects that refer to each other. A
 * cross-reference table records each object's byte offset so a reader can find it.
 */
#include "knowledge/simple_pdf.hpp"

#include <cstdio>

namespace palvinor::sandbox {
namespace {

std::string pdfString(const std::string& text) {
  std::string out = "(";
  for (const char ch : text) {
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + ")";
}

std::string offsetLine(std::size_t offset) {
  char line[21];
  // Each xref entry must be exactly 20 bytes: 10-digit offset, 5-digit generation, 'n' and a
  // newline; the buffer adds the NUL.
  std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
  return line;
}

}  // namespace

std::string simplePdf(const std::vector<std::string>& lines) {
  std::string content = "BT /F1 12 Tf 72 760 Td 16 TL\n";
  for (const auto& line : lines) content += pdfString(line) + " Tj T*\n";
  content += "ET\n";

  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at its "N 0 obj" line.
    xref += offsetLine(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const auto xrefAt = pdf.size();
  pdf += xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  return pdf;
}

}  // namespace palvinor::sandbox
