a.mp3:1
no colon here"open quote:"x
::
:"a""b", c ,,
