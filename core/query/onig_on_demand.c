/* Oniguruma, loaded when a filter first uses a regular expression rather than
 * when the program starts: every quillon-cli run paid about 0.5 ms to map and
 * bind libonig.so.5, and most never match a regex. libjq is linked against
 * these functions; each opens the system's library (by its fixed name) once
 * and calls the real one. jq names the UTF-8 encoding and the Perl_NG syntax
 * by the addresses of two library objects: the placeholders below stand for
 * them and are swapped for the library's own. Should the library be missing,
 * compiling a regex fails with a message that says so. */
#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <oniguruma.h>

OnigEncodingType OnigEncodingUTF8;
OnigSyntaxType OnigSyntaxPerl_NG;

static struct {
  int (*new_regex)(OnigRegex*, const OnigUChar*, const OnigUChar*, OnigOptionType, OnigEncoding, OnigSyntaxType*,
                   OnigErrorInfo*);
  void (*free_regex)(OnigRegex);
  int (*search)(OnigRegex, const OnigUChar*, const OnigUChar*, const OnigUChar*, const OnigUChar*, OnigRegion*,
                OnigOptionType);
  OnigRegion* (*region_new)(void);
  void (*region_free)(OnigRegion*, int);
  int (*foreach_name)(OnigRegex, int (*)(const OnigUChar*, const OnigUChar*, int, int*, OnigRegex, void*), void*);
  int (*error_code_to_str)(OnigUChar*, int, ...);
  int (*set_parse_depth_limit)(unsigned int);
  OnigEncoding utf8;
  OnigSyntaxType* perl_ng;
} lib;
static int loaded;
static pthread_once_t load_once = PTHREAD_ONCE_INIT;

/* An error code of our own, below Oniguruma's. */
#define NOT_LOADED (-100000)

static void load(void) {
  void* handle = dlopen("libonig.so.5", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return;
#define FIND(field, name) (*(void**)&lib.field = dlsym(handle, name)) != NULL
  loaded = FIND(new_regex, "onig_new") && FIND(free_regex, "onig_free") && FIND(search, "onig_search") &&
           FIND(region_new, "onig_region_new") && FIND(region_free, "onig_region_free") &&
           FIND(foreach_name, "onig_foreach_name") && FIND(error_code_to_str, "onig_error_code_to_str") &&
           FIND(set_parse_depth_limit, "onig_set_parse_depth_limit") && FIND(utf8, "OnigEncodingUTF8") &&
           FIND(perl_ng, "OnigSyntaxPerl_NG");
#undef FIND
}

static int ready(void) {
  pthread_once(&load_once, load);
  return loaded;
}

int onig_new(OnigRegex* reg, const OnigUChar* pattern, const OnigUChar* pattern_end, OnigOptionType option,
             OnigEncoding enc, OnigSyntaxType* syntax, OnigErrorInfo* einfo) {
  if (!ready()) return NOT_LOADED;
  if (enc == &OnigEncodingUTF8) enc = lib.utf8;
  if (syntax == &OnigSyntaxPerl_NG) syntax = lib.perl_ng;
  return lib.new_regex(reg, pattern, pattern_end, option, enc, syntax, einfo);
}

/* Only called with a regex that onig_new made, so the library is loaded. */
void onig_free(OnigRegex reg) { lib.free_regex(reg); }

int onig_search(OnigRegex reg, const OnigUChar* str, const OnigUChar* end, const OnigUChar* start,
                const OnigUChar* range, OnigRegion* region, OnigOptionType option) {
  return lib.search(reg, str, end, start, range, region, option);
}

int onig_foreach_name(OnigRegex reg, int (*func)(const OnigUChar*, const OnigUChar*, int, int*, OnigRegex, void*),
                      void* arg) {
  return lib.foreach_name(reg, func, arg);
}

OnigRegion* onig_region_new(void) { return ready() ? lib.region_new() : NULL; }

void onig_region_free(OnigRegion* region, int free_self) {
  if (region) lib.region_free(region, free_self);
}

/* jq passes the error information as the one extra argument. */
int onig_error_code_to_str(OnigUChar* s, int err_code, ...) {
  va_list args;
  va_start(args, err_code);
  OnigErrorInfo* einfo = va_arg(args, OnigErrorInfo*);
  va_end(args);
  if (err_code == NOT_LOADED || !ready()) {
    const char* text = "the regular expression library libonig.so.5 could not be loaded";
    size_t n = strlen(text);
    if (n > ONIG_MAX_ERROR_MESSAGE_LEN - 1) n = ONIG_MAX_ERROR_MESSAGE_LEN - 1;
    memcpy(s, text, n);
    s[n] = '\0';
    return (int)n;
  }
  return lib.error_code_to_str(s, err_code, einfo);
}

int onig_set_parse_depth_limit(unsigned int depth) { return ready() ? lib.set_parse_depth_limit(depth) : 0; }
