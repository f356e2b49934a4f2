func void f() {
  /* never closed
  (* other *) "unterminated
  }}}}((((
