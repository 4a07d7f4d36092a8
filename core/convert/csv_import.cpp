#include "core/convert/csv_import.h"

#include <string>
#include <vector>

#include "core/common/text.h"

namespace quillon {

namespace {

// Reads one record at a time. A record ends at LF or CR LF outside quotes; a
// quote toggles quoting, and "" inside quotes is one quote character.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  // The next record that is not blank, or false at the end of the text.
  bool next(std::vector<std::string>& fields) {
    while (pos_ < text_.size()) {
      const std::size_t start = pos_;
      read_record(fields);
      std::string_view raw = text_.substr(start, record_end_ - start);
      if (!is_blank(raw)) return true;
    }
    return false;
  }

 private:
  void read_record(std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    std::size_t i = pos_;
    for (; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '"') {
        if (quoted && i + 1 < text_.size() && text_[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (c == ',' && !quoted) {
        fields.emplace_back(trim(field));
        field.clear();
      } else if (c == '\n' && !quoted) {
        break;
      } else if (c == '\r' && !quoted && i + 1 < text_.size() && text_[i + 1] == '\n') {
        break;
      } else {
        field += c;
      }
    }
    fields.emplace_back(trim(field));
    record_end_ = i;
    if (i < text_.size()) i += text_[i] == '\r' ? 2 : 1;
    pos_ = i;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t record_end_ = 0;
};

}  // namespace

Document import_csv(std::string_view content) {
  DocumentBuilder builder;
  CsvReader reader(content);
  std::vector<std::string> header, row;
  builder.begin_array();
  if (reader.next(header)) {
    const bool single_column = header.size() == 1;
    while (reader.next(row)) {
      if (single_column) {
        builder.string(row.front());
        continue;
      }
      builder.begin_object();
      for (std::size_t i = 0; i < header.size(); ++i) {
        builder.key(header[i]);
        builder.string(i < row.size() ? std::string_view(row[i]) : std::string_view());
      }
      builder.end_object();
    }
  }
  builder.end_array();
  return builder.finish();
}

}  // namespace quillon
