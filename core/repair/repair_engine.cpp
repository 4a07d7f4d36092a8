/*
 * Runs the engine parser once over the text and turns its outcome into a Result: an EngineFailure
 * keeps its own message, exhausted memory gets a fixed one.
 */
#include "core/repair/repair_engine.h"

#include <new>

#include "core/repair/engine_parser.h"

namespace quillon {

Result<std::string> repair_engine(std::string_view text) {
  try {
    repair::EngineParser parser(text);
    return Result<std::string>::success(parser.run());
  } catch (const repair::EngineFailure& failure) {
    return Result<std::string>::failure(failure.message);
  } catch (const std::bad_alloc&) {
    return Result<std::string>::failure("Not enough memory to repair the text");
  }
}

}  // namespace quillon
