INSTANCE A, B (C)
{
	const string S = "a;b//c";
/* x // y */ func void f(var int a,
 var int b)
