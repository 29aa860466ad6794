// Prints a component as Free Pascal's TWriter streams it, in hex, for the
// reference streams of the stream tests.
unit StreamDump;
{$mode delphi}
interface
uses Classes;
procedure Dump(c: TComponent; const name: string);
implementation
uses SysUtils;
procedure Dump(c: TComponent; const name: string);
var m: TMemoryStream; i: Integer; s: string;
begin
  m := TMemoryStream.Create;
  m.WriteComponent(c);
  s := '';
  for i := 0 to m.Size - 1 do
    s := s + IntToHex(PByte(m.Memory)[i], 2);
  WriteLn(name, ' ', s);
  m.Free;
end;
end.
