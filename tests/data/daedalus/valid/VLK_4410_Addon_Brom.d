instance VLK_4410_Addon_Brom (Npc_Default)
{
	// ------ NSC ------
	name 		= "Brom";
	guild 		= GIL_VLK;
	id 			= 4410;
	voice 		= 8;
	flags       = 0;																//NPC_FLAG_IMMORTAL oder 0
	npctype		= NPCTYPE_MAIN;

	// ------ Attribute ------
	B_SetAttributesToChapter (self, 2);													//setzt Attribute und LEVEL entsprechend dem angegebenen Kapitel (1-6)

	// ------ Kampf-Taktik ------
	fight_tactic		= FAI_HUMAN_NORMAL;	// MASTER / STRONG / COWARD

	// ------ Equippte Waffen ------																	//Munition wird automatisch generiert, darf aber angegeben werden
	EquipItem			(self, ItMw_1h_Bau_Mace);

	// ------ Inventory ------
	B_CreateAmbientInv 	(self);
	CreateInvItems (self, ItFo_Fish, 2);

	// ------ visuals ------																			//Muss NACH Attributen kommen, weil in B_SetNpcVisual die Breite abh. v. STR skaliert wird
	B_SetNpcVisual 		(self, MALE, "Hum_Head_Bald", Face_N_NormalBart02, BodyTex_N, ITAR_Vlk_L);
	Mdl_SetModelFatness	(self, 1);
	Mdl_ApplyOverlayMds	(self, "Humans_Relaxed.mds"); // Tired / Militia / Mage / Arrogance / Relaxed

	// ------ NSC-relevante Talente vergeben ------
	B_GiveNpcTalents (self);

	// ------ Kampf-Talente ------																		//Der enthaltene B_AddFightSkill setzt Talent-Ani abhängig von TrefferChance% - alle Kampftalente werden gleichhoch gesetzt
	B_SetFightSkills (self, 30); //Grenzen für Talent-Level liegen bei 30 und 60

	// ------ TA anmelden ------
	daily_routine 		= Rtn_Start_4410;
};

FUNC VOID Rtn_Start_4410 ()
{
	TA_Fish_Pond	(06,00,20,00,"NW_SWAMP_FISH_01");
	TA_Sleep		(20,00,06,00,"NW_SWAMP_HUT_BED");
};

FUNC VOID Rtn_Gone_4410 ()
{
	TA_Stand_Drinking	(08,00,22,00,"NW_CITY_TAVERN_01");
	TA_Sit_Bench		(22,00,08,00,"NW_CITY_TAVERN_02");
};
