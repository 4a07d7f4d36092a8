#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"

namespace quillon {
namespace {

CallOutput run(std::string_view args, std::string_view body = {}) {
  DocumentStore documents;
  return call("validate_schema", args, body, documents);
}

TEST(SchemaCall, ValidatesWithFormatsOnlyWhenAsked) {
  const std::string schema = R"("schema":"{\"properties\":{\"at\":{\"format\":\"date\"}}}")";
  CallOutput plain = run("{" + schema + "}", R"({"at":"2023-02-29"})");
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.json, R"({"valid":true,"errors":[]})");
  CallOutput checked = run("{" + schema + R"(,"formats":true})", R"({"at":"2023-02-29"})");
  ASSERT_TRUE(checked.ok) << checked.error;
  EXPECT_EQ(checked.json, R"({"valid":false,"errors":[{"path":"at","message":"String must be a valid date"}]})");
  CallOutput blank = run("{" + schema + "}", "  ");
  ASSERT_TRUE(blank.ok);
  EXPECT_EQ(blank.json, "null");
}

}  // namespace
}  // namespace quillon
