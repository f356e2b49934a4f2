// Dialogue of the fisherman
instance DIA_Fisher_Hello (C_INFO)
{
	npc         = VLK_4711_Fisher;
	nr          = 2;
	permanent   = FALSE;
	description = "Visit http://example.org // not a comment";
};
/* a block comment
   if return "still comment"
   that ends here */ func void Fisher_Say() { AI_Output(self,other,"DIA_Fisher_Hello_13_01"); };
(* parenthesis-star comment *) var int fish_count; { braces are no comment }
If (Npc_IsDead(hero)) { return 42; } else { x = 3.5; };
