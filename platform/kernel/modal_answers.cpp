/*
 * Routes unanswered modal calls through one process-wide handler pointer; null there stands for
 * the aborting default, which both functions substitute when they read it.
 */
#include "platform/kernel/modal_answers.h"

#include <cstdio>
#include <cstdlib>

namespace win {
namespace {

int AbortUnanswered(const char* kind, const char* description) {
  std::fprintf(stderr,
               "quorvel: unanswered modal %s: %s\n"
               "  (nobody can answer it headless: register an answer before the call)\n",
               kind ? kind : "call", description ? description : "");
  // abort() need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

UnansweredModalHandler g_handler = nullptr;

}  // namespace

UnansweredModalHandler SetUnansweredModalHandler(UnansweredModalHandler handler) {
  // Never null: with nothing installed the caller gets AbortUnanswered itself, and passing that
  // back later restores the same behaviour.
  UnansweredModalHandler previous = g_handler ? g_handler : AbortUnanswered;
  g_handler = handler;
  return previous;
}

int ReportUnansweredModal(const char* kind, const char* description) {
  return (g_handler ? g_handler : AbortUnanswered)(kind, description);
}

}  // namespace win
