// ************************************************************
// 			  				   EXIT
// ************************************************************
INSTANCE DIA_Addon_Brom_EXIT   (C_INFO)
{
	npc         = VLK_4410_Addon_Brom;
	nr          = 999;
	condition   = DIA_Addon_Brom_EXIT_Condition;
	information = DIA_Addon_Brom_EXIT_Info;
	permanent   = TRUE;
	description = DIALOG_ENDE;
};
FUNC INT DIA_Addon_Brom_EXIT_Condition()
{
	return TRUE;
};
FUNC VOID DIA_Addon_Brom_EXIT_Info()
{
	AI_StopProcessInfos (self);
};

// ************************************************************
// 			  				   Hallo
// ************************************************************
INSTANCE DIA_Addon_Brom_Hallo (C_INFO)
{
	npc			 = 	VLK_4410_Addon_Brom;
	nr			 = 	5;
	condition	 = 	DIA_Addon_Brom_Hallo_Condition;
	information	 = 	DIA_Addon_Brom_Hallo_Info;
	description	 = 	"What are you doing here {in the swamp}?";
};
func int DIA_Addon_Brom_Hallo_Condition ()
{
	if (Npc_IsInState (self, ZS_Talk))
	&& (Npc_KnowsInfo (other, DIA_Addon_Brom_EXIT) == FALSE)
	{
		return TRUE;
	};
};
func void DIA_Addon_Brom_Hallo_Info ()
{
	AI_Output (other, self, "DIA_Addon_Brom_Hallo_15_00"); //What are you doing here "in the swamp"?
	AI_Output (self, other, "DIA_Addon_Brom_Hallo_08_01"); //Fishing. Can't you see? {That's my rod}.

	if (Kapitel >= 3)
	{
		AI_Output (self, other, "DIA_Addon_Brom_Hallo_08_02"); //And now leave me alone, it's getting dark (and cold).
	}
	else if (Kapitel == 2)
	{
		AI_Output (self, other, "DIA_Addon_Brom_Hallo_08_03"); //The fish don't bite today ;-)
	}
	else
	{
		AI_Output (self, other, "DIA_Addon_Brom_Hallo_08_04"); //Go ask the "big" fisherman.
	};

	if (Npc_HasItems (other, ItFo_Fish) > 0) {
		B_GiveInvItems (other, self, ItFo_Fish, 1);
	}else{
		B_Say (self, other, "$NOTNOW");
	};

	if (self.aivar[AIV_TalkedToPlayer] == FALSE) {
		self.aivar[AIV_TalkedToPlayer] = TRUE;
	} else{
		Log_CreateTopic (TOPIC_Fisher, LOG_MISSION);
		Log_SetTopicStatus (TOPIC_Fisher, LOG_RUNNING);
		B_LogEntry (TOPIC_Fisher, "Brom wants three fish. He said: {fish}, (fresh) and \"big\"");
	};

	Info_ClearChoices (DIA_Addon_Brom_Hallo);
	Info_AddChoice (DIA_Addon_Brom_Hallo, DIALOG_BACK, DIA_Addon_Brom_Hallo_Back);
	Info_AddChoice (DIA_Addon_Brom_Hallo, "I'll bring you fish.", DIA_Addon_Brom_Hallo_Fish);
};
func void DIA_Addon_Brom_Hallo_Back ()
{
	Info_ClearChoices (DIA_Addon_Brom_Hallo);
};
func void DIA_Addon_Brom_Hallo_Fish ()
{
	AI_Output (other, self, "DIA_Addon_Brom_Hallo_Fish_15_00");	//I'll bring you fish.
	AI_Output (self, other, "DIA_Addon_Brom_Hallo_Fish_08_01");	//Good. Three of them.
	B_GivePlayerXP (XP_Ambient);
	Info_ClearChoices (DIA_Addon_Brom_Hallo);
};
