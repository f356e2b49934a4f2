func void Mäuse()
{
	// Grüße, Öl und Äpfel
};
