~Version
VERS. 2.0 :
WRAP. NO :
~Well
WELL. Nothing here :
~Parameter
BS.MM 200 :
