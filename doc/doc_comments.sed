# Plain C comments of the public headers as Doxygen reads them:
#  - the first comment of a file documents the file;
#  - a comment that opens a line documents what follows it, except the
#    "/* ----" banners of the header's sections and the formatter's
#    on/off marks;
#  - a comment after code on its line documents that code.
0,/^\/\*/{
  s|^/\*$|/** \\file|
  s|^/\* \(.*\)|/** \\file \1|
}
/^\/\* *-----/b
/^\/\* clang-format/b
/^\/\*[^*]/s|^/\*|/**|
/^\/\*$/s|^/\*|/**|
/[^ /][^/]* \/\* /s| /\* | /**< |
