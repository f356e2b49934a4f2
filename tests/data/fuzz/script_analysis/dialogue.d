// Dialog of the fuzzer
instance DIA_Atmus_Hello (C_INFO)
{
	npc = NPC_901_Atmus;
	nr = 1;
	description = "Hello!";
};
func void DIA_Atmus_Hello_Info ()
{
	AI_Output (other, self, "DIA_Atmus_Hello_15_00"); //Hello.
	AI_Output (self, other, "DIA_Atmus_Hello_12_01"); //Greetings, "stranger".
	if (x == 1) { B_LogEntry (TOPIC_X, "note"); };
};
const int MAX = 5; var string s;
prototype Mil_Proto (C_NPC) { };
class C_X { var int a; };
